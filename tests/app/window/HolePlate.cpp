/*
 * Cuts three cylinders one after another out of a box, each cut starting from the last result, and
 * writes what remains as STEP.
 */
#include "tests/app/window/HolePlate.h"

#include "tests/support/StepKit.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

namespace holeplate {

bool writePlate(const std::string& path)
{
    using namespace brenwick::test::stepkit;
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kLength, kWidth, kThickness).Shape();
    const struct
    {
        double x, diameter;
    } holes[] = {{15, 6}, {35, 6}, {60, 8}};
    // Each cutter spans Z -1 to 11, past both faces of the 10 thick plate.
    for (const auto& hole : holes)
        plate =
            cut(plate, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(hole.x, kWidth / 2, -1), gp::DZ()),
                                                hole.diameter / 2, kThickness + 2)
                           .Shape());
    return writeStep(plate, path);
}

} // namespace holeplate
