// The region offset of the copper analyses, group by group, against the
// same offset in one call: the same rings on boards whose pads keep apart,
// merge, touch the board's edge, hold islands or come reversed.

#include "pcb/services/toolpath/PCBGroupedOffset.h"
#include "pcb/services/toolpath/PCBClearanceRegions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;

PathD frameRing(double x0, double y0, double x1, double y1)
{
    return {PointD(x0, y0), PointD(x1, y0), PointD(x1, y1), PointD(x0, y1)};
}

// Two pads joined by a thin track: concave corners, counter-clockwise.
PathD traceRing(double x, double y)
{
    const double t0 = y + 0.675;
    const double t1 = y + 0.925;
    return {PointD(x, y),
            PointD(x + 1.6, y),
            PointD(x + 1.6, t0),
            PointD(x + 3.0, t0),
            PointD(x + 3.0, y),
            PointD(x + 4.6, y),
            PointD(x + 4.6, y + 1.6),
            PointD(x + 3.0, y + 1.6),
            PointD(x + 3.0, t1),
            PointD(x + 1.6, t1),
            PointD(x + 1.6, y + 1.6),
            PointD(x, y + 1.6)};
}

PathD turned(PathD path)
{
    std::reverse(path.begin(), path.end());
    return path;
}

// A board with a grid of trace holes `pitchX` by `pitchY` apart.
PathsD boardWithTraces(double x0, double y0, double x1, double y1, double pitchX, double pitchY)
{
    PathsD out{frameRing(x0, y0, x1, y1)};
    for (double x = x0 + 1.0; x + 4.6 < x1 - 0.5; x += pitchX)
        for (double y = y0 + 1.0; y + 1.6 < y1 - 0.5; y += pitchY)
            out.push_back(turned(traceRing(x, y)));
    return out;
}

PathsD offsetInOneCall(const PathsD& paths, double delta)
{
    return Clipper2Lib::InflatePaths(paths, delta, Clipper2Lib::JoinType::Round,
                                     Clipper2Lib::EndType::Polygon, 2.0, pcbclearance::kPrecision,
                                     0.0);
}

// Each ring from its smallest point, the rings in order: results compared
// whatever their order and start points.
std::vector<PathD> inRingOrder(PathsD paths)
{
    const auto less = [](const PointD& l, const PointD& r) {
        return l.x != r.x ? l.x < r.x : l.y < r.y;
    };
    for (PathD& path : paths)
        std::rotate(path.begin(), std::min_element(path.begin(), path.end(), less), path.end());
    std::sort(paths.begin(), paths.end(), [&](const PathD& l, const PathD& r) {
        return std::lexicographical_compare(l.begin(), l.end(), r.begin(), r.end(), less);
    });
    return paths;
}

struct OffsetLayout
{
    std::string name;
    PathsD paths;
};

std::vector<OffsetLayout> offsetLayouts()
{
    PathsD nearEdge = boardWithTraces(0, 0, 30, 20, 6.0, 3.0);
    nearEdge.push_back(turned(traceRing(0.1, 17.0)));
    PathsD island = boardWithTraces(0, 0, 30, 20, 6.0, 3.0);
    island.push_back(turned(frameRing(20.0, 14.0, 28.0, 19.0)));
    island.push_back(traceRing(21.0, 15.0));
    PathsD twoBoards = boardWithTraces(0, 0, 20, 15, 6.0, 3.0);
    for (const PathD& path : boardWithTraces(25, 0, 45, 15, 6.0, 3.0))
        twoBoards.push_back(path);
    PathsD flipped = boardWithTraces(0, 0, 30, 20, 6.0, 3.0);
    for (PathD& path : flipped)
        path = turned(path);
    return {{"PadsApart", boardWithTraces(0, 0, 40, 30, 6.0, 3.0)},
            {"PadsMerging", boardWithTraces(0, 0, 30, 20, 4.9, 1.9)},
            {"PadNearTheEdge", nearEdge},
            {"IslandInAHole", island},
            {"TwoBoards", twoBoards},
            {"ReversedRings", flipped}};
}

TEST(PcbGroupedOffset, GivesTheRingsOfOneOffset)
{
    for (const OffsetLayout& layout : offsetLayouts())
        for (const double delta : {-0.2, 0.2, -0.6, 0.401}) {
            SCOPED_TRACE(layout.name + " by " + std::to_string(delta));
            const PathsD expected = offsetInOneCall(layout.paths, delta);
            const PathsD grouped =
                pcbclearance::offsetByGroups(layout.paths, delta, offsetInOneCall);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(inRingOrder(grouped), inRingOrder(expected));
        }
}

TEST(PcbGroupedOffset, OffsetsApartOnlyRingsThatKeepApart)
{
    // Traces 0.3 mm apart merge when grown by 0.2 mm: one group beside
    // the board's edge; kept 3 mm apart they go one by one.
    int calls = 0;
    const auto counted = [&calls](const PathsD& paths, double delta) {
        ++calls;
        return offsetInOneCall(paths, delta);
    };
    PathsD close{frameRing(0, 0, 60, 10)};
    for (int k = 0; k < 10; ++k)
        close.push_back(turned(traceRing(1.0 + 4.9 * k, 4.0)));
    pcbclearance::offsetByGroups(close, -0.2, counted);
    EXPECT_EQ(calls, 2);

    calls = 0;
    PathsD apart{frameRing(0, 0, 80, 10)};
    for (int k = 0; k < 10; ++k)
        apart.push_back(turned(traceRing(1.0 + 7.6 * k, 4.0)));
    pcbclearance::offsetByGroups(apart, -0.2, counted);
    EXPECT_EQ(calls, 11);
}

} // namespace
