// Relief scan lines through a vertex the outline only touches: the line
// goes on past it (inside) or cuts nothing there (outside), and a line
// along an edge still cuts along it.
#include "toolpath/engine/ReliefScanLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace reliefVertexTouch {

using XList = std::vector<double>;

glm::polygon ring(std::vector<glm::dvec2> points)
{
    points.push_back(points.front());
    return glm::polygon(points);
}

// The second ring's points open a run of their own.
glm::polygon twoRings(const glm::polygon& first, const glm::polygon& second)
{
    glm::polygon both = first;
    for (const glm::dvec2& p : second.points) {
        both.addPoint(p.x, p.y);
        both.flags.back() = 1;
    }
    return both;
}

// The x of the crossings the sweep at 0 degrees, spacing 1, keeps on the
// line y = level; none when the line is not kept.
XList crossingsAt(const glm::polygon& region, double level)
{
    std::vector<OffsetEngine::EdgeList> edges;
    const std::vector<ScanLine> lines =
        OffsetEngine::sweepParallelLinesWithEdges(region, edges, 0.0, 1.0);
    for (const ScanLine& line : lines)
        if (line.front().y == level) {
            XList xs;
            for (const glm::dvec2& hit : line)
                xs.push_back(hit.x);
            return xs;
        }
    return {};
}

TEST(SameColourGapReliefLines, AVertexTheOutlineOnlyTouchesIsNoCrossing)
{
    struct Case
    {
        const char* name;
        glm::polygon region;
        XList expected; // on y = 2
    };
    const glm::polygon diamond = ring({{-5, 2}, {-3, 4}, {-5, 6}, {-7, 4}});
    const std::vector<Case> cases{
        {"notch tip touching from below, inside",
         ring({{0, 0}, {4, 0}, {5, 2}, {6, 0}, {10, 0}, {10, 4}, {0, 4}}),
         {0, 10}},
        {"notch tip touching from above, inside",
         ring({{0, 0}, {10, 0}, {10, 4}, {6, 4}, {5, 2}, {4, 4}, {0, 4}}),
         {0, 10}},
        {"a second ring's corner touching, outside",
         twoRings(ring({{0, 0}, {10, 0}, {10, 4}, {0, 4}}), diamond),
         {0, 10}},
        {"the tip of the ring's first point touching", ring({{5, 2}, {7, 4}, {5, 6}, {3, 4}}), {}},
        {"a passing vertex counted once",
         ring({{0, 0}, {10, 0}, {10, 4}, {0, 4}, {-2, 2}}),
         {-2, 10}},
        {"a line along the top edge", ring({{0, 0}, {10, 0}, {10, 2}, {0, 2}}), {0, 10}},
        {"a line along the bottom edge", ring({{0, 2}, {10, 2}, {10, 4}, {0, 4}}), {0, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crossingsAt(c.region, 2.0), c.expected) << c.name;
}

// Linked into zigzags, the line through the touched notch tip is cut from
// wall to wall, not only up to the tip.
TEST(SameColourGapReliefLines, TheLinkedLineRunsPastTheTouchedTip)
{
    const glm::polygon region = ring({{0, 0}, {4, 0}, {5, 2}, {6, 0}, {10, 0}, {10, 4}, {0, 4}});
    std::vector<OffsetEngine::EdgeList> edges;
    const std::vector<ScanLine> lines =
        OffsetEngine::sweepParallelLinesWithEdges(region, edges, 0.0, 1.0);
    const std::vector<PathVertex> passes = OffsetEngine::linkReliefLines(lines, edges, region, 1.0);
    double lowest = 1e9, highest = -1e9;
    for (size_t k = 1; k < passes.size(); ++k) {
        const PathVertex& a = passes[k - 1];
        const PathVertex& b = passes[k];
        if (b.moveKind != PathVertex::kCut || a.y != 2.0 || b.y != 2.0)
            continue;
        lowest = std::min({lowest, a.x, b.x});
        highest = std::max({highest, a.x, b.x});
    }
    EXPECT_EQ(lowest, 0.0);
    EXPECT_EQ(highest, 10.0);
}

} // namespace reliefVertexTouch
