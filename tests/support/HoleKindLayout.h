#pragma once
// The layout of a block with one hole of every kind a part brings to a 3D
// drill or thread: a flat-floored blind hole, a through-hole, a blind hole
// ending in a drill's 118 degree point, a counterbored and a countersunk
// through-hole, each of its own size, depth and place. Sizes in mm, the
// block's top at z = 0 once loaded. HoleKindBlock.h makes its shape;
// FreecadBlocks.h has FreeCAD write such blocks.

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
// each moved a little in its cell; bores of 5 to 10.5 mm (`narrow`: 2 to
// 5 mm, openings a few pixels wide in the view), blind walls 8 to height - 5
// deep.
inline Block seededBlock(unsigned seed, bool narrow = false)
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
        const double size = unit(random);
        hole.diameter = narrow ? 2.0 + 3.0 * size : 5.0 + 5.5 * size;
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

} // namespace brenwick::test::holekinds
