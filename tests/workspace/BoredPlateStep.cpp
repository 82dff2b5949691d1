/*
 * Shifts the box down by its own thickness of 10, and returns the STEP writer's answer unchanged.
 */
#include "tests/workspace/BoredPlateStep.h"

#include "tests/support/StepKit.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <gp_Trsf.hxx>

namespace specialroad {

bool writeBoredPlateStep(const std::string& path)
{
    using namespace brenwick::test::stepkit;
    // The default messenger is shared by the whole process, and nothing here puts its printers
    // back.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -10));
    const TopoDS_Shape plate =
        BRepBuilderAPI_Transform(boxWithBores(40, 40, 10, {{20, 20, 5, 0}}), down, true).Shape();
    return writeStep(plate, path);
}

} // namespace specialroad
