// Crossings of closed polylines where edges come within the tolerance of
// each other: an edge pair is only tested when the edges' widened boxes
// meet, which must leave every count as testing every pair gives it.

#include "toolpath/engine/PolylineCrossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using MeshContours::Outline;

Outline box(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Outline diamond(double cx, double bottom, double half)
{
    return {{cx, bottom},
            {cx + half, bottom + half},
            {cx, bottom + 2 * half},
            {cx - half, bottom + half}};
}

// A rotated by `angle` round (cx, cy).
Outline turned(const Outline& ring, double angle, double cx, double cy)
{
    Outline out;
    for (const glm::dvec2& p : ring) {
        const double x = p.x - cx, y = p.y - cy;
        out.emplace_back(cx + x * std::cos(angle) - y * std::sin(angle),
                         cy + x * std::sin(angle) + y * std::cos(angle));
    }
    return out;
}

struct Case
{
    std::string name;
    Outline a, b;
    std::size_t points, stretches;
};

TEST(PolylineCrossings, EdgesNearTheToleranceCountAsEveryPairTestGivesThem)
{
    const Outline unit = box(0, 0, 1, 1);
    // Shared sides within 1e-7 are one stretch; ends along one line of
    // 1 000 mm edges meet within 1e-7 of the edge's length (two points, the
    // top and bottom sides); a corner within 1e-7 of an edge is one point.
    const std::vector<Case> cases{
        {"side by side, gap 0", unit, box(1, 0, 2, 1), 0, 1},
        {"side by side, gap 5e-8", unit, box(1 + 5e-8, 0, 2 + 5e-8, 1), 0, 1},
        {"side by side, gap 9e-8", unit, box(1 + 9e-8, 0, 2 + 9e-8, 1), 0, 1},
        {"side by side, gap 1.1e-7", unit, box(1 + 1.1e-7, 0, 2 + 1.1e-7, 1), 0, 0},
        {"side by side, gap 3e-7", unit, box(1 + 3e-7, 0, 2 + 3e-7, 1), 0, 0},
        {"side by side, gap 1e-5", unit, box(1 + 1e-5, 0, 2 + 1e-5, 1), 0, 0},
        {"long ends along one line, gap 5e-5", box(0, 0, 1000, 1),
         box(1000 + 5e-5, 0, 2000 + 5e-5, 1), 2, 0},
        {"long ends along one line, gap 9e-5", box(0, 0, 1000, 1),
         box(1000 + 9e-5, 0, 2000 + 9e-5, 1), 2, 0},
        {"long ends along one line, gap 1.5e-4", box(0, 0, 1000, 1),
         box(1000 + 1.5e-4, 0, 2000 + 1.5e-4, 1), 0, 0},
        {"long ends along one line, gap 3e-4", box(0, 0, 1000, 1),
         box(1000 + 3e-4, 0, 2000 + 3e-4, 1), 0, 0},
        {"corner on an edge, gap 0", unit, diamond(0.5, 1, 0.25), 1, 0},
        {"corner on an edge, gap 5e-8", unit, diamond(0.5, 1 + 5e-8, 0.25), 1, 0},
        {"corner on an edge, gap 2e-7", unit, diamond(0.5, 1 + 2e-7, 0.25), 0, 0},
        {"side by side, turned 1e-9", unit, turned(box(1, 0, 2, 1), 1e-9, 1, 0.5), 0, 1},
        {"side by side, turned 1e-7", unit, turned(box(1, 0, 2, 1), 1e-7, 1, 0.5), 0, 1},
        {"side by side, turned 1e-5", unit, turned(box(1, 0, 2, 1), 1e-5, 1, 0.5), 2, 0},
        {"overlapping", unit, box(0.5, 0.5, 1.5, 1.5), 2, 0},
        {"nested apart", unit, box(0.25, 0.25, 0.75, 0.75), 0, 0},
        {"nested on a side", unit, box(0.25, 0, 0.75, 0.5), 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeshContours::countCrossings(c.a, c.b), std::make_pair(c.points, c.stretches))
            << c.name;
        // Either way round.
        EXPECT_EQ(MeshContours::countCrossings(c.b, c.a), std::make_pair(c.points, c.stretches))
            << c.name << ", the other way round";
    }
}

} // namespace
