#include "tests/audit/HolePlate.h"

#include "tests/audit/FamilyMesh.h"
#include "tests/support/StepKit.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

#include <random>

namespace holeplate {

using namespace brenwick::test::stepkit;

Plate plateOf(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Plate plate;
    const bool deep = seed % 2 == 0;
    plate.length = 80.0 + 10.0 * unit(random);
    plate.width = 60.0 + 6.0 * unit(random);
    plate.height = deep ? 14.0 + unit(random) : 8.0;
    const double cutter = deep ? 6.0 : 3.175;
    // As wide as the cutter, a little and well wider. A hole narrower than
    // the 6 mm cutter makes the recommendation take a smaller one (it
    // fits the smallest corner), and below 3.2 mm a hole is the small-hole
    // cutter's, which the shipped library does not hold (the road stops
    // and says so): the 3.175 mm plates start just above that.
    const std::vector<double> sizes =
        deep ? std::vector<double>{cutter, cutter, cutter + 0.3 + 0.4 * unit(random),
                                   cutter + 3.0 + 2.0 * unit(random)}
             : std::vector<double>{3.25, 3.3 + 0.2 * unit(random), 3.7 + 0.5 * unit(random),
                                   6.0 + 2.0 * unit(random)};
    const double step = (plate.length - 20.0) / static_cast<double>(sizes.size() - 1);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        plate.holes.push_back({10.0 + step * static_cast<double>(i), 8.0 + 2.0 * unit(random),
                               sizes[(i + seed) % sizes.size()]});
    return plate;
}

bool writePlate(const Plate& plate, const std::string& path, std::vector<glm::vec3>* solid)
{
    TopoDS_Shape shape =
        BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), plate.length, plate.width, plate.height).Shape();
    const double depth = 0.5 * plate.height;
    const double x0 = 0.5 * plate.length - 20.0, y0 = plate.width - 32.0;
    shape = cut(
        shape,
        BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, plate.height - depth), 40.0, 25.0, depth + 1.0).Shape());
    shape = BRepAlgoAPI_Fuse(
                shape, BRepPrimAPI_MakeCylinder(
                           gp_Ax2(gp_Pnt(x0 + 20.0, y0 + 12.5, plate.height - depth), gp::DZ()),
                           5.0, depth - 3.0)
                           .Shape())
                .Shape();
    for (const Hole& hole : plate.holes)
        shape = cut(shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(hole.x, hole.y, -1.0), gp::DZ()),
                                                    0.5 * hole.diameter, plate.height + 2.0)
                               .Shape());
    if (solid)
        *solid = audit::meshOf(shape);
    return writeStep(shape, path);
}

} // namespace holeplate
