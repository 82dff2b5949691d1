/*
 * Builds a box with its top at z 0, cuts the case's blind holes into it one after another and
 * writes the result as a STEP file.
 */
#include "tests/workspace/ThreadWithinHoleBlock.h"

#include "tests/support/StepKit.h"

#include <BRepPrimAPI_MakeCone.hxx>

namespace threadwithinhole {

namespace {

constexpr double kPi = 3.14159265358979323846;

TopoDS_Shape blockOf(const Case& c)
{
    TopoDS_Shape shape =
        BRepPrimAPI_MakeBox(gp_Pnt(c.x0, 0, -c.height), 60.0, 30.0, c.height).Shape();
    const double r = 0.5 * c.tap.drill;
    for (const BlindHole& h : c.holes) {
        const double low = -h.wallDepth;
        // The cylinder ends at z 1, above the top face, so the cut does not finish on a coincident
        // face.
        shape = brenwick::test::stepkit::cut(
            shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(h.x, h.y, low), gp::DZ()), r, 1.0 - low)
                       .Shape());
        if (h.pointed) {
            // The cone's side stands 59 degrees from its axis: a radius of 3 gives a length of
            // about 1.80.
            const double length = r / std::tan(59.0 * kPi / 180.0);
            shape = brenwick::test::stepkit::cut(
                shape, BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(h.x, h.y, low - length), gp::DZ()), 0.0,
                                            r, length)
                           .Shape());
        }
    }
    return shape;
}

} // namespace

bool writeBlock(const Case& c, const std::string& path)
{
    return brenwick::test::stepkit::writeStep(blockOf(c), path);
}

} // namespace threadwithinhole
