/*
 * Builds a plain box, moves it along x with a copying transform and writes it as a STEP file,
 * returning the writer's result.
 */
#include "tests/ui/operations/dialogs/BlockStep.h"

#include "tests/support/StepKit.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <gp_Trsf.hxx>

namespace chamfertest {

bool writeBlockStep(const std::string& path, double x0, double dx, double dy, double dz)
{
    using namespace brenwick::test::stepkit;
    // Without its stream printers the default messenger prints nothing to the test output.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(x0, 0, 0));
    const TopoDS_Shape block =
        BRepBuilderAPI_Transform(boxWithBores(dx, dy, dz, {}), shift, true).Shape();
    return writeStep(block, path);
}

} // namespace chamfertest
