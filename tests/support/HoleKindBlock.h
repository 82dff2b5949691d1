#pragma once
// Seeded STEP blocks with one hole of every kind a part brings to a 3D
// drill or thread: a flat-floored blind hole, a through-hole, a blind hole
// ending in a drill's 118 degree point, a counterbored and a countersunk
// through-hole, each of its own size, depth and place. Made in code
// through OpenCASCADE (see StepKit.h): for test units that link it and
// keep out of unity batches. Sizes in mm, the block's corner at the
// origin, its top at z = height (loadIntoScene lowers it to z 0).

#include "tests/support/StepKit.h"

#include <BRepPrimAPI_MakeCone.hxx>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace brenwick::test::holekinds {

enum class Kind { Blind, Through, DrillPoint, Counterbored, Countersunk };

inline const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Blind:
        return "blind";
    case Kind::Through:
        return "through";
    case Kind::DrillPoint:
        return "drill point";
    case Kind::Counterbored:
        return "counterbored";
    case Kind::Countersunk:
        return "countersunk";
    }
    return "";
}

struct Hole
{
    Kind kind = Kind::Blind;
    double x = 0.0, y = 0.0;
    double diameter = 0.0;     // the bore
    double wallDepth = 0.0;    // from the top to the bottom of the bore's wall
    double stepDiameter = 0.0; // counterbore or countersink at the top
    double stepDepth = 0.0;    // the counterbore's depth, the countersink's height
    static constexpr double kPointHalfAngle = 59.0;
    double pointLength() const
    {
        return 0.5 * diameter / std::tan(kPointHalfAngle * 3.14159265358979323846 / 180.0);
    }
    // The lowest point: the floor, the point's tip, or the block's bottom.
    double bottomDepth(double height) const
    {
        if (kind == Kind::DrillPoint)
            return wallDepth + pointLength();
        return wallDepth < height ? wallDepth : height;
    }
    // Where the bore's wall begins below the top.
    double boreTopDepth() const
    {
        return kind == Kind::Counterbored || kind == Kind::Countersunk ? stepDepth : 0.0;
    }
    double outerRadius() const { return 0.5 * (stepDiameter > diameter ? stepDiameter : diameter); }
};

struct Block
{
    double length = 0.0, width = 0.0, height = 0.0;
    std::vector<Hole> holes;
};

// The five kinds side by side along x in 26 mm cells, in a seeded order,
// each moved a little in its cell; bores of 5 to 10.5 mm, blind walls 8 to
// height - 5 deep.
inline Block seededBlock(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Block block;
    block.height = 20.0 + 10.0 * unit(random);
    block.width = 30.0;
    std::vector<Kind> kinds{Kind::Blind, Kind::Through, Kind::DrillPoint, Kind::Counterbored,
                            Kind::Countersunk};
    std::shuffle(kinds.begin(), kinds.end(), random);
    for (size_t k = 0; k < kinds.size(); ++k) {
        Hole hole;
        hole.kind = kinds[k];
        hole.diameter = 5.0 + 5.5 * unit(random);
        hole.x = 13.0 + 26.0 * double(k) + 2.0 * (unit(random) - 0.5);
        hole.y = 15.0 + 3.0 * (unit(random) - 0.5);
        const bool blind = hole.kind == Kind::Blind || hole.kind == Kind::DrillPoint;
        hole.wallDepth = blind ? 8.0 + (block.height - 13.0) * unit(random) : block.height;
        if (hole.kind == Kind::Counterbored) {
            hole.stepDiameter = hole.diameter + 3.0 + 4.0 * unit(random);
            hole.stepDepth = 2.0 + 4.0 * unit(random);
        } else if (hole.kind == Kind::Countersunk) {
            // A 90 degree countersink.
            hole.stepDiameter = hole.diameter + 2.0 + 4.0 * unit(random);
            hole.stepDepth = 0.5 * (hole.stepDiameter - hole.diameter);
        }
        block.holes.push_back(hole);
    }
    block.length = 26.0 * double(kinds.size());
    return block;
}

inline TopoDS_Shape shapeOf(const Block& block)
{
    using stepkit::cut;
    TopoDS_Shape shape =
        BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), block.length, block.width, block.height).Shape();
    const double top = block.height;
    for (const Hole& h : block.holes) {
        const double r = 0.5 * h.diameter;
        const bool through = h.wallDepth >= block.height;
        const double low = through ? -1.0 : top - h.wallDepth;
        shape = cut(shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(h.x, h.y, low), gp::DZ()), r,
                                                    top + 1.0 - low)
                               .Shape());
        if (h.kind == Kind::DrillPoint) {
            const double length = h.pointLength();
            shape = cut(shape, BRepPrimAPI_MakeCone(
                                   gp_Ax2(gp_Pnt(h.x, h.y, low - length), gp::DZ()), 0.0, r, length)
                                   .Shape());
        } else if (h.kind == Kind::Counterbored) {
            shape =
                cut(shape,
                    BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(h.x, h.y, top - h.stepDepth), gp::DZ()),
                                             0.5 * h.stepDiameter, h.stepDepth + 1.0)
                        .Shape());
        } else if (h.kind == Kind::Countersunk) {
            // Past the top by 1, so that no face of the tool lies on it.
            shape = cut(shape,
                        BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(h.x, h.y, top - h.stepDepth), gp::DZ()),
                                             r, 0.5 * h.stepDiameter + 1.0, h.stepDepth + 1.0)
                            .Shape());
        }
    }
    return shape;
}

} // namespace brenwick::test::holekinds
