/*
 * Turns a STEP file into one OpenCASCADE shape: read the file, transfer its roots, then gather the
 * results. Each step is checked before the next relies on it, and a failed check throws
 * std::runtime_error, so a returned shape is never null.
 */
#include "StepReader.h"

#include <IFSelect_PrintCount.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message_ProgressRange.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>

#include <iostream>
#include <stdexcept>

namespace {

[[noreturn]] void failStep(const char* text)
{
    throw std::runtime_error(text);
}

} // namespace

TopoDS_Shape readStepShape(const std::string& utf8Path)
{
    STEPControl_Reader reader;
    if (reader.ReadFile(utf8Path.c_str()) != IFSelect_RetDone)
        failStep("Error reading STEP file.");
    const int roots = reader.NbRootsForTransfer();
    std::cout << "STEP roots: " << roots << std::endl;
    if (roots < 1)
        failStep("No transferable roots in STEP file.");
    const int transferred = reader.TransferRoots(Message_ProgressRange());
    std::cout << "Transferred roots: " << transferred << std::endl;
    if (transferred < 1) {
        reader.PrintCheckTransfer(Standard_True, IFSelect_ItemsByEntity);
        throw std::runtime_error("Failed to transfer STEP roots.");
    }
    // Some roots are enough: with 3 of 5 transferred the load goes on with those 3, and only the
    // console tells of the other two.
    if (transferred != roots)
        std::cerr << "Warning: only " << transferred << " / " << roots << " roots were transferred."
                  << std::endl;
    // One transferred result comes back as it is; several are wrapped in a compound.
    TopoDS_Shape shape = reader.OneShape();
    if (shape.IsNull())
        failStep("Transferred shape is null.");
    return shape;
}
