/*
 * Models the box in OpenCASCADE, exports it to disk and reads the file back, so the caller gets
 * the bytes as written.
 */
#include "tests/workspace/openroad/StepBoxFile.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>

#include <fstream>
#include <iterator>

std::string writeStepBox(const std::string& path)
{
    // The library's own messages would only clutter the test output.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    STEPControl_Writer writer;
    if (writer.Transfer(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 30, 20, 10).Shape(),
                        STEPControl_AsIs) != IFSelect_RetDone ||
        writer.Write(path.c_str()) != IFSelect_RetDone)
        return std::string();
    // Binary mode leaves line endings untouched, so a byte count taken from the string also holds
    // for the file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
