// Segment fitting: circle stretches of a point run become G2/G3 arcs.
#include "tests/support/ProgramMoveLines.h"
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/FitHelper.h"
#include "toolpath/engine/GCodeGenerateHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Points2 = FitHelper::Run;

// n points on a circle from angle a0, the last equal to the first when
// `closed` (a ring of n - 1 distinct points).
Points2 circleRun(glm::dvec2 centre, double r, int n, bool ccw, bool closed)
{
    Points2 run;
    const int steps = closed ? n - 1 : n;
    for (int i = 0; i < n; ++i) {
        const double a = (ccw ? 1.0 : -1.0) * 2.0 * Math::kPi * (i % steps) / steps;
        run.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    return run;
}

class RingArcFit : public ::testing::Test
{
protected:
    RingArcFit() : safe(PathContant::safe_height), working(PathContant::working_height)
    {
        PathContant::safe_height = 5.0;
        PathContant::working_height = -1.0;
    }
    ~RingArcFit() override
    {
        PathContant::safe_height = safe;
        PathContant::working_height = working;
    }

private:
    double safe;
    double working;
};

TEST_F(RingArcFit, ARingOnACircleIsOneArc)
{
    for (bool ccw : {true, false}) {
        const int n = 181;
        const Points2 ring = circleRun({3, 4}, 10.0, n, ccw, true);
        FitHelper fitter;
        const auto [arcs, spans] = fitter.fitSegments(ring);
        ASSERT_EQ(arcs.size(), 1u) << ccw;
        EXPECT_EQ(spans[0].first, 0);
        EXPECT_EQ(spans[0].last, n - 2);
        EXPECT_EQ(arcs[0].circle.ccw, ccw);
        EXPECT_NEAR(arcs[0].circle.centerX, 3.0, 1e-4);
        EXPECT_NEAR(arcs[0].circle.centerY, 4.0, 1e-4);
        EXPECT_NEAR(arcs[0].circle.radius, 10.0, 1e-4);

        GCodeGenerateHelper expected;
        expected.addRapid(ring[0].x, ring[0].y, 5.0);
        expected.addPlunge(ring[0].x, ring[0].y, -1.0); // fed down, never a rapid
        expected.addArc(arcs[0]);
        expected.addLine(ring[n - 1]);
        expected.addRapid(ring[n - 1].x, ring[n - 1].y, 5.0);
        EXPECT_EQ(fitter.gcodeLines, expected.lines);
        ASSERT_EQ(fitter.gcodeLines.size(), 5u);
        EXPECT_EQ(fitter.gcodeLines[1].substr(0, 3), "G1 ");
        EXPECT_EQ(fitter.gcodeLines[2].substr(0, 3), ccw ? "G3 " : "G2 ");
        EXPECT_EQ(fitter.gcodeLines[3].substr(0, 3), "G1 ");

        // The toolpath: entry above the start, down, the arc sampled every
        // degree at working height, the last two ring points.
        ASSERT_GE(fitter.vertices.size(), 4u);
        EXPECT_EQ(fitter.vertices[0].moveKind, PathVertex::kRapid);
        EXPECT_EQ(fitter.vertices[0].z, 5.0);
        EXPECT_EQ(fitter.vertices[1].moveKind, PathVertex::kRapid);
        EXPECT_EQ(fitter.vertices[1].z, -1.0);
        for (size_t i = 2; i < fitter.vertices.size(); ++i) {
            const PathVertex& v = fitter.vertices[i];
            EXPECT_EQ(v.moveKind, PathVertex::kCut);
            EXPECT_EQ(v.z, -1.0);
            EXPECT_NEAR(std::hypot(v.x - 3.0, v.y - 4.0), 10.0, 1e-3);
        }
    }
}

TEST_F(RingArcFit, StraightRunsAndLongStepsStayStraight)
{
    // Points on a line: no arc; the pass runs through every point and back.
    Points2 line;
    for (int i = 0; i < 8; ++i)
        line.emplace_back(i * 1.5, 2.0);
    FitHelper straight;
    EXPECT_TRUE(straight.fitSegments(line).first.empty());
    ASSERT_EQ(straight.vertices.size(), line.size() + 4);
    EXPECT_EQ(straight.vertices.back().moveKind, PathVertex::kRapid);
    EXPECT_EQ(straight.vertices.back().x, 0.0);
    const std::vector<gcode::LineMotionReader::Motion> motions =
        brenwick::test::programLineMotions(straight.gcodeLines);
    for (std::size_t k = 0; k < motions.size(); ++k)
        EXPECT_TRUE(motions[k] == gcode::LineMotionReader::Motion::Rapid ||
                    motions[k] == gcode::LineMotionReader::Motion::Feed)
            << straight.gcodeLines[k];

    // An arc of radius 50 with a 15 step in the middle of it: no arc spans
    // the long step.
    Points2 gap;
    for (int i = 0; i <= 40; ++i) {
        const double a = i * 0.01 + (i > 20 ? 0.3 : 0.0);
        gap.emplace_back(50.0 * std::cos(a), 50.0 * std::sin(a));
    }
    FitHelper split;
    const auto [arcs, spans] = split.fitSegments(gap);
    EXPECT_FALSE(arcs.empty());
    for (const FitSpan& s : spans)
        EXPECT_FALSE(s.first <= 20 && s.last >= 21) << s.first << ".." << s.last;
}

TEST_F(RingArcFit, EndsThatCoincideMakeNoArc)
{
    // Once round a circle and on by one point: the window's first and last
    // points are the same place, which defines no circle. The run stays a
    // row of straight moves instead of an arc with no finite centre.
    Points2 run = circleRun({0, 0}, 5.0, 41, true, true);
    run.push_back(run[1]);
    FitHelper fitter;
    const auto [arcs, spans] = fitter.fitSegments(run);
    for (const FitArc& arc : arcs) {
        EXPECT_TRUE(std::isfinite(arc.circle.centerX));
        EXPECT_TRUE(std::isfinite(arc.circle.radius));
    }
    for (const std::string& l : fitter.gcodeLines)
        EXPECT_EQ(l.find("nan"), std::string::npos) << l;
    for (const PathVertex& v : fitter.vertices)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << v.x << " " << v.y;

    const Circle none = FitHelper::circleFrom3Points({0, 0}, {1, 1}, {2, 2});
    EXPECT_FALSE(std::isfinite(none.centerX) && std::isfinite(none.centerY));
}

TEST_F(RingArcFit, EmptyAndSinglePointRuns)
{
    FitHelper fitter;
    fitter.fitSegments(circleRun({0, 0}, 5.0, 41, true, true));
    const std::vector<std::string> lines = fitter.gcodeLines;
    const auto [arcs, spans] = fitter.fitSegments({});
    EXPECT_TRUE(arcs.empty() && spans.empty());
    EXPECT_TRUE(fitter.arcs.empty() && fitter.spans.empty() && fitter.vertices.empty());
    EXPECT_EQ(fitter.gcodeLines, lines); // the lines of the call before stay

    fitter.fitSegments({{2.0, 3.0}});
    ASSERT_EQ(fitter.vertices.size(), 5u);
    const int32_t kinds[] = {PathVertex::kRapid, PathVertex::kRapid, PathVertex::kCut,
                             PathVertex::kCut, PathVertex::kRapid};
    const double heights[] = {5.0, -1.0, -1.0, -1.0, 5.0};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(fitter.vertices[i].moveKind, kinds[i]);
        EXPECT_EQ(fitter.vertices[i].z, heights[i]);
        EXPECT_EQ(fitter.vertices[i].x, 2.0);
        EXPECT_EQ(fitter.vertices[i].y, 3.0);
    }
}

TEST_F(RingArcFit, SamplesOnceADegreeWithoutTheEnd)
{
    const double deg = Math::kPi / 180.0;
    const Points2 ccw = FitHelper::sampleArc(true, 0, 0, 2.0, 170 * deg, -170 * deg);
    ASSERT_EQ(ccw.size(), 20u);
    for (size_t i = 0; i < ccw.size(); ++i) {
        const double a = (170.0 + static_cast<double>(i)) * deg;
        EXPECT_NEAR(ccw[i].x, 2.0 * std::cos(a), 1e-9);
        EXPECT_NEAR(ccw[i].y, 2.0 * std::sin(a), 1e-9);
    }
    // Clockwise from 10 degrees down to -10: 20 points, 10 first.
    const Points2 cw = FitHelper::sampleArc(false, 1, 1, 2.0, 10 * deg, -10 * deg);
    ASSERT_EQ(cw.size(), 20u);
    EXPECT_NEAR(cw.front().x, 1 + 2.0 * std::cos(10 * deg), 1e-6);
    EXPECT_NEAR(cw.back().y, 1 + 2.0 * std::sin(-9 * deg), 1e-5);
}

TEST_F(RingArcFit, ArcLinesMoveToTheStartFirst)
{
    FitArc arc;
    arc.circle = FitHelper::circleFrom3Points({10, 0}, {0, 10}, {-10, 0});
    arc.startPoint = {10, 0};
    arc.endPoint = {-10, 0};
    EXPECT_TRUE(arc.circle.ccw);
    GCodeGenerateHelper writer;
    writer.addRapid(10, 5, 5); // along y only to the start
    writer.addArc(arc);
    writer.addArc(FitArc{FitHelper::circleFrom3Points({-10, 0}, {0, 10}, {10, 0}),
                         {-10, 0},
                         {10, 0}}); // meets the first: no line between
    EXPECT_EQ(writer.lines, (std::vector<std::string>{"G0 X10 Y5 Z5", "G1 X10 Y0",
                                                      "G3 X-10 Y0 I-10 J0", "G2 X10 Y0 I10 J0"}));
}

} // namespace
