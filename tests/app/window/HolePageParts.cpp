/*
 * Builds three small solids from a table of parts: a caller walks parts() and hands an entry to
 * writePart(), which picks the builder by its shape and writes the solid as STEP.
 */
#include "tests/app/window/HolePageParts.h"

#include "tests/support/StepKit.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

namespace holepageparts {

namespace {

using namespace brenwick::test::stepkit;

TopoDS_Shape cylinder(double x, double y, double z, double radius, double height)
{
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, z), gp::DZ()), radius, height).Shape();
}

TopoDS_Shape plate()
{
    return boxWithBores(kPlateLength, kPlateWidth, kPlateThickness,
                        {{kPlateLength / 2, kPlateWidth / 2, kTapHole / 2, kTapDepth}});
}

TopoDS_Shape disc()
{
    return cylinder(25, 25, 0, 25, 10);
}

TopoDS_Shape coin()
{
    // The cutter spans Z 5 to 7 through a top at 6, so the field is 1 deep; radius 22 inside 25
    // leaves the rim 3 wide.
    return cut(cylinder(25, 25, 0, 25, 6), cylinder(25, 25, 5, 22, 2));
}

} // namespace

const std::vector<Part>& parts()
{
    static const std::vector<Part> all{
        {"a plate with a tap hole", Shape::TapPlate, "plate.step", true},
        {"a plain disc", Shape::Disc, "disc.step", false},
        {"a coin with a raised rim", Shape::Coin, "coin.step", false}};
    return all;
}

bool writePart(const Part& part, const std::string& path)
{
    switch (part.shape) {
    case Shape::TapPlate:
        return writeStep(plate(), path);
    case Shape::Disc:
        return writeStep(disc(), path);
    case Shape::Coin:
        return writeStep(coin(), path);
    }
    // Reached only by a value outside the three shapes; nothing is written then.
    return false;
}

} // namespace holepageparts
