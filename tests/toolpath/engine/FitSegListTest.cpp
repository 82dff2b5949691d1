// Point runs cut into straight pieces and arcs at the arcs the segment
// fitting finds.
#include "toolpath/engine/FitSegList.h"
#include "geometry/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Point i of the run lies at (i, 0), so a straight piece names its indices.
FitHelper::Run indexedRun(int n)
{
    FitHelper::Run run;
    for (int i = 0; i < n; ++i)
        run.emplace_back(i, 0.0);
    return run;
}

// Arc k is told apart by its centre (k, 100); every other arc turns
// clockwise.
std::vector<FitArc> taggedArcs(std::size_t count)
{
    std::vector<FitArc> arcs(count);
    for (std::size_t k = 0; k < count; ++k) {
        arcs[k].circle = Circle(static_cast<double>(k), 100.0, 5.0);
        arcs[k].circle.ccw = k % 2 == 1;
        // The ends lie at y 1 and 2 while the run's points lie at y 0, so an arc piece that took
        // its ends from the run would show up.
        arcs[k].startPoint = {static_cast<double>(k), 1.0};
        arcs[k].endPoint = {static_cast<double>(k), 2.0};
    }
    return arcs;
}

// "L0-5" for a straight piece over points 0 to 5 ("L" without points),
// "A1" for arc 1.
std::string shapeOf(const FitSegList& pieces)
{
    std::string shape;
    for (const auto& piece : pieces) {
        if (!shape.empty())
            shape += ' ';
        // The cast gives null for a piece of another kind; a piece that is neither a line nor an
        // arc leaves no letter, so the string no longer matches.
        if (const auto* line = dynamic_cast<const FitSegLine*>(piece.get())) {
            shape += 'L';
            // An empty run still yields one line piece, and front() on its empty vector would be
            // undefined.
            if (!line->points.empty())
                shape += std::to_string(static_cast<int>(line->points.front().x)) + "-" +
                         std::to_string(static_cast<int>(line->points.back().x));
        } else if (const auto* arc = dynamic_cast<const FitSegArc*>(piece.get())) {
            shape += 'A' + std::to_string(static_cast<int>(arc->center.x));
        }
    }
    return shape;
}

TEST(FitSegList, RunsAreCutAtTheirArcs)
{
    struct Case
    {
        // Spans hold the first and last point index of each arc, both inclusive. With {5, 15} over
        // 20 points, points 5 and 15 belong to the arc and to the straight pieces beside it.
        const char* name;
        int points;
        std::vector<FitSpan> spans;
        const char* shape;
    };
    // Where the next arc starts at or before the previous one's end, no straight piece comes
    // between them: {2, 7} and {5, 9} give A0 A1, and the tail starts at 9. With four points the
    // reported arc is dropped and the run stays a line.
    const std::vector<Case> cases = {
        {"empty run", 0, {}, "L"},
        {"no arc", 10, {}, "L0-9"},
        {"four points stay straight", 4, {{0, 3}}, "L0-3"},
        {"arc inside the run", 20, {{5, 15}}, "L0-5 A0 L15-19"},
        {"arc over the whole run", 20, {{0, 19}}, "A0"},
        {"arcs end to end, none after", 15, {{2, 8}, {8, 14}}, "L0-2 A0 A1"},
        {"overlapping arcs", 12, {{2, 7}, {5, 9}}, "L0-2 A0 A1 L9-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FitSegList pieces =
            cutRunAtArcs(indexedRun(c.points), taggedArcs(c.spans.size()), c.spans);
        EXPECT_EQ(shapeOf(pieces), c.shape);
    }
}

TEST(FitSegList, ArcPiecesCarryTheFittedArcTurnedToClockwise)
{
    const FitSegList pieces = cutRunAtArcs(indexedRun(15), taggedArcs(2), {{2, 8}, {8, 14}});
    // Stops the test here on a wrong count, since indexing past the end below would be undefined.
    ASSERT_EQ(pieces.size(), 3u);
    const auto* ccwArc = dynamic_cast<const FitSegArc*>(pieces[1].get());
    const auto* cwArc = dynamic_cast<const FitSegArc*>(pieces[2].get());
    ASSERT_NE(ccwArc, nullptr);
    ASSERT_NE(cwArc, nullptr);
    EXPECT_TRUE(ccwArc->clockwise); // arc 0 was fitted clockwise (ccw false)
    EXPECT_FALSE(cwArc->clockwise);
    EXPECT_EQ(cwArc->center, glm::dvec2(1.0, 100.0));
    EXPECT_EQ(cwArc->start, glm::dvec2(1.0, 1.0));
    EXPECT_EQ(cwArc->end, glm::dvec2(1.0, 2.0));
}

TEST(FitSegList, MismatchedArcReportsAreRefused)
{
    // In turn: one arc without a span, a span ending at 10 when the last index is 9, and a span
    // whose start lies after its end.
    EXPECT_THROW(cutRunAtArcs(indexedRun(10), taggedArcs(1), {}), std::invalid_argument);
    EXPECT_THROW(cutRunAtArcs(indexedRun(10), taggedArcs(1), {{4, 10}}), std::invalid_argument);
    EXPECT_THROW(cutRunAtArcs(indexedRun(10), taggedArcs(1), {{6, 4}}), std::invalid_argument);
}

// A real run: a straight lead-in, a half circle of radius 5 turning
// counter-clockwise about (0, 5), and a straight lead-out.
TEST(FitSegList, FittedRunBecomesLineArcLine)
{
    FitHelper::Run run;
    for (int i = 0; i < 10; ++i)
        run.emplace_back(-20.0 + 2.0 * i, 0.0);
    const double pi = Math::kPi;
    // The 37 points, 5 degrees apart, run from (0, 0) up to (0, 10). The lead-in stops at x = -2
    // and the lead-out starts there too, so neither junction point is doubled.
    for (int i = 0; i <= 36; ++i) {
        const double a = -pi / 2.0 + pi * i / 36.0;
        run.emplace_back(5.0 * std::cos(a), 5.0 + 5.0 * std::sin(a));
    }
    for (int i = 1; i < 10; ++i)
        run.emplace_back(-2.0 * i, 10.0);

    FitHelper fitter;
    const FitSegList pieces = fitter.fitPointsToSegList(run);
    ASSERT_EQ(pieces.size(), 3u);
    const auto* lead = dynamic_cast<const FitSegLine*>(pieces[0].get());
    const auto* arc = dynamic_cast<const FitSegArc*>(pieces[1].get());
    const auto* tail = dynamic_cast<const FitSegLine*>(pieces[2].get());
    ASSERT_TRUE(lead && arc && tail);
    EXPECT_FALSE(arc->clockwise);
    // The centre comes out of a numeric fit, hence the tolerance.
    EXPECT_NEAR(arc->center.x, 0.0, 1e-3);
    EXPECT_NEAR(arc->center.y, 5.0, 1e-3);
    // Neighbours share their boundary point.
    EXPECT_EQ(lead->points.front(), run.front());
    // Compared exactly, because even a rounding difference would leave a gap between the pieces.
    EXPECT_EQ(lead->points.back(), arc->start);
    EXPECT_EQ(tail->points.front(), arc->end);
    EXPECT_EQ(tail->points.back(), run.back());
}

TEST(FitSegList, FourPointsOnACircleStayOneLine)
{
    // All four lie on the circle of radius 10 about the origin, yet the run is too short to become
    // an arc.
    const FitHelper::Run run = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    FitHelper fitter;
    const FitSegList pieces = fitter.fitPointsToSegList(run);
    ASSERT_EQ(pieces.size(), 1u);
    const auto* line = dynamic_cast<const FitSegLine*>(pieces[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->points, run);
}

} // namespace
