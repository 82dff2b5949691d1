/*
 * Builds two 60 x 40 x 20 test blocks by cutting primitives out of a box, and writes each as a
 * STEP file whose success is the return value. The cutters overshoot the block, so no cutter face
 * coincides with a block face.
 */
#include "tests/app/window/ChooseObjectsPlate.h"

#include "tests/support/StepKit.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

#include <cmath>

namespace chooseroad {

bool writePlate(const std::string& path)
{
    using namespace brenwick::test::stepkit;
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 60, 40, 20).Shape();
    // The cylinder runs from y = -1 to 41, past both ends. Its axis lies at z = 20, so only its
    // lower half cuts, leaving an open groove down to z = 15.
    const TopoDS_Shape bored =
        cut(block, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, -1, 20), gp::DY()), 5, 42).Shape());
    // The cutting box's bottom lies in the plane y + z = 56.
    const gp_Dir outward(0, std::sqrt(0.5), std::sqrt(0.5));
    // At z = 20 the plane meets y = 36, at y = 40 it meets z = 16. The groove's bottom at z = 15
    // is deeper, so it splits the chamfer into two faces.
    const TopoDS_Shape chamfered =
        cut(bored,
            BRepPrimAPI_MakeBox(gp_Ax2(gp_Pnt(-1, 28, 28), outward, gp::DX()), 62, 30, 30).Shape());
    return writeStep(chamfered, path);
}

bool writeFrontChamferedBlock(const std::string& path)
{
    using namespace brenwick::test::stepkit;
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 60, 40, 20).Shape();
    // The cutting box's bottom lies in the plane z - y = 16.
    const gp_Dir outward(0, -std::sqrt(0.5), std::sqrt(0.5));
    // The plane meets the front face at z = 16 and the top at y = 4, so each leg is 4 mm.
    return writeStep(
        cut(block,
            BRepPrimAPI_MakeBox(gp_Ax2(gp_Pnt(-1, -8, 8), outward, gp::DX()), 62, 30, 30).Shape()),
        path);
}

} // namespace chooseroad
