// Ramp entries: the worked example, every shape on a two-point pass, and
// the passes that gain no distance.
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/PathHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// An expected vertex: its position and its move kind. Rows are written in the order the moves are
// made.
struct Row
{
    double x, y, z;
    int32_t kind;
};

void expectRows(const std::vector<PathVertex>& got, const std::vector<Row>& want)
{
    // A length mismatch ends only this helper, not the calling test, and keeps the loop from
    // reading past the shorter list. Row numbers in the messages count from 1.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << "row " << i + 1;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << "row " << i + 1;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-5) << "row " << i + 1;
        EXPECT_EQ(got[i].moveKind, want[i].kind) << "row " << i + 1;
    }
}

// A later layer whose slope factor is `sine` (0.5 is exact in single
// precision, 0.25 only nearly) and whose descent is `step`.
std::vector<PathVertex> laterLayer(const PointList& pass, float rampDistance, float sine,
                                   float step)
{
    // The slope is passed as an angle, so the wanted sine goes through asin. The 0.1 and 2.0 are
    // the first layer's own angle and extra height; with false the ramp starts at the working
    // height plus step and neither value shows in the rows.
    return PathHelper::addRampMoves(pass, false, rampDistance, std::asin(sine), 0.1f, 2.0f, step);
}

TEST(RampEntry, WorkedExampleZigzagsOverTheRampDistance)
{
    const double w = -5.0;
    // Has to exist before the ramps are built, because they read the working height from outside
    // their arguments.
    const enginetest::WorkingHeight height(w);
    // The ramp starts one layer step above the working height. The travel needed is N = D / s = 5
    // / 0.25 = 20. With L = 8, two full legs drop 8 * 0.25 = 2 each, and the remaining 4 drop the
    // last 1, ending at x 4. The rows after that run at full depth and finish on the start point.
    const double z0 = w + 5.0;
    // s = 0.25, D = 5 (N = 20), L = 8 on the pass (0,0) -> (30,0): k = 2.
    expectRows(laterLayer({{0, 0}, {30, 0}}, 8.0f, 0.25f, 5.0f), {{0, 0, z0, PathVertex::kRamp},
                                                                  {8, 0, z0 - 2, PathVertex::kCut},
                                                                  {0, 0, z0 - 4, PathVertex::kCut},
                                                                  {4, 0, w, PathVertex::kCut},
                                                                  {8, 0, w, PathVertex::kCut},
                                                                  {8, 0, w, PathVertex::kCut},
                                                                  {0, 0, w, PathVertex::kCut}});
    // With L = 25 the straight ramp is long enough.
    expectRows(laterLayer({{0, 0}, {30, 0}}, 25.0f, 0.25f, 5.0f), {{0, 0, z0, PathVertex::kRamp},
                                                                   {20, 0, w, PathVertex::kCut},
                                                                   {20, 0, w, PathVertex::kCut},
                                                                   {0, 0, w, PathVertex::kCut}});
}

TEST(RampEntry, TwoPointPassesInEveryShape)
{
    const double w = -3.0;
    const enginetest::WorkingHeight height(w);
    // A pass of length 10 is short enough for the ramp to be limited either by the pass or by the
    // ramp distance L.
    const PointList pass{{0, 0}, {10, 0}}; // P = 10
    struct Case
    {
        const char* shape;
        float distance, sine, step;
        std::vector<Row> rows;
    };
    // N is step / sine throughout. In shape 3 it is 9 / 0.25 = 36: legs of 10, 10 and 5 use up L =
    // 25, then 5 back to the start and 6 forward cover the other 11. In shape 5 it is 15: one leg
    // of 10 drops 5, and 5 on the way back drop the last 2.5. Every list ends on the start point
    // at the working height, so the sloped stretch is cut again at full depth.
    const std::vector<Case> cases = {
        {"1 straight (L >= N, P >= L)",
         5.0f,
         0.5f,
         2.0f,
         {{0, 0, w + 2, PathVertex::kRamp},
          {4, 0, w, PathVertex::kCut},
          {4, 0, w, PathVertex::kCut},
          {0, 0, w, PathVertex::kCut}}},
        {"2 zigzag over L",
         8.0f,
         0.25f,
         5.0f,
         {{0, 0, w + 5, PathVertex::kRamp},
          {8, 0, w + 3, PathVertex::kCut},
          {0, 0, w + 1, PathVertex::kCut},
          {4, 0, w, PathVertex::kCut},
          {8, 0, w, PathVertex::kCut},
          {8, 0, w, PathVertex::kCut},
          {0, 0, w, PathVertex::kCut}}},
        {"3 two-stage zigzag (P < L <= N)",
         25.0f,
         0.25f,
         9.0f,
         {{0, 0, w + 9, PathVertex::kRamp},
          {10, 0, w + 6.5, PathVertex::kCut},
          {0, 0, w + 4, PathVertex::kCut},
          {5, 0, w + 2.75, PathVertex::kCut},
          {0, 0, w + 1.5, PathVertex::kCut},
          {6, 0, w, PathVertex::kCut},
          {10, 0, w, PathVertex::kCut},
          {0, 0, w, PathVertex::kCut}}},
        {"4 straight (N <= P < L)",
         15.0f,
         0.5f,
         2.0f,
         {{0, 0, w + 2, PathVertex::kRamp},
          {4, 0, w, PathVertex::kCut},
          {4, 0, w, PathVertex::kCut},
          {0, 0, w, PathVertex::kCut}}},
        {"5 zigzag over the pass (P < N < L)",
         30.0f,
         0.5f,
         7.5f,
         {{0, 0, w + 7.5, PathVertex::kRamp},
          {10, 0, w + 2.5, PathVertex::kCut},
          {5, 0, w, PathVertex::kCut},
          {5, 0, w, PathVertex::kCut},
          {10, 0, w, PathVertex::kCut},
          {0, 0, w, PathVertex::kCut}}},
        {"L = N, P >= L: straight",
         4.0f,
         0.5f,
         2.0f,
         {{0, 0, w + 2, PathVertex::kRamp},
          {4, 0, w, PathVertex::kCut},
          {4, 0, w, PathVertex::kCut},
          {0, 0, w, PathVertex::kCut}}},
        {"L = N, P < L: two-stage without a second stage",
         20.0f,
         0.5f,
         10.0f,
         {{0, 0, w + 10, PathVertex::kRamp},
          {10, 0, w + 5, PathVertex::kCut},
          {0, 0, w, PathVertex::kCut},
          {0, 0, w, PathVertex::kCut},
          {10, 0, w, PathVertex::kCut},
          {0, 0, w, PathVertex::kCut}}},
    };
    for (const Case& c : cases) {
        // Failures are reported from inside expectRows, so without this trace the shape could not
        // be told from the message.
        SCOPED_TRACE(c.shape);
        expectRows(laterLayer(pass, c.distance, c.sine, c.step), c.rows);
    }
}

TEST(RampEntry, PassesThatGainNoDistancePlungeAtTheirStart)
{
    // The rows share one pattern: a ramp vertex and a cut at the starting height, then two cuts at
    // the working height, all on the first point. With a step of 0 the starting height is already
    // the working height, so the four rows coincide except for the move kind.
    const double w = -1.0;
    const enginetest::WorkingHeight height(w);
    // A pass of length 0 (L > N, shape 5): no legs, the return follows at once.
    expectRows(laterLayer({{3, 3}, {3, 3}}, 5.0f, 0.5f, 1.0f), {{3, 3, w + 1, PathVertex::kRamp},
                                                                {3, 3, w + 1, PathVertex::kCut},
                                                                {3, 3, w, PathVertex::kCut},
                                                                {3, 3, w, PathVertex::kCut}});
    // A ramp distance of 0: the first leg ends on p0 itself, no legs follow.
    expectRows(laterLayer({{0, 0}, {10, 0}}, 0.0f, 0.5f, 1.0f), {{0, 0, w + 1, PathVertex::kRamp},
                                                                 {0, 0, w + 1, PathVertex::kCut},
                                                                 {0, 0, w, PathVertex::kCut},
                                                                 {0, 0, w, PathVertex::kCut}});
    // A layer step of 0 (the relief entries) is a plunge in place.
    expectRows(laterLayer({{0, 0}, {10, 0}}, 5.0f, 0.5f, 0.0f), {{0, 0, w, PathVertex::kRamp},
                                                                 {0, 0, w, PathVertex::kCut},
                                                                 {0, 0, w, PathVertex::kCut},
                                                                 {0, 0, w, PathVertex::kCut}});
}

TEST(RampEntry, FirstLayerStartsHigherOnItsOwnAngle)
{
    const double w = -2.0;
    const enginetest::WorkingHeight height(w);
    // First layer: D = 1 + 2, s = sin(first-layer angle) = 0.5, N = 6.
    const std::vector<PathVertex> first = PathHelper::addRampMoves(
        {{0, 0}, {30, 0}}, true, 10.0f, std::asin(0.1f), std::asin(0.5f), 1.0f, 2.0f);
    // The starting height passes through single precision before it is stored as double, and the
    // expected value repeats that rounding. Here it is 1 + (-2) + 2 = 1, so the ramp drops 3 and
    // needs 3 / 0.5 = 6 of travel; the later-layer angle of asin(0.1) would need 30.
    const double z0 = static_cast<double>(static_cast<float>(1.0 + w + 2.0));
    expectRows(first, {{0, 0, z0, PathVertex::kRamp},
                       {6, 0, w, PathVertex::kCut},
                       {6, 0, w, PathVertex::kCut},
                       {0, 0, w, PathVertex::kCut}});
}

TEST(RampEntry, RefusedAndDegenerateInput)
{
    const enginetest::WorkingHeight height(-1.0);
    // NaN fails every ordered comparison, so it could slip through the choice of shape; the
    // expected answer is an empty list, the same as for a pass with fewer than two points.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(laterLayer({{0, 0}}, 5.0f, 0.5f, 1.0f).empty());
    EXPECT_TRUE(laterLayer({}, 5.0f, 0.5f, 1.0f).empty());
    EXPECT_TRUE(laterLayer({{0, 0}, {10, 0}}, nan, 0.5f, 1.0f).empty());
    EXPECT_TRUE(laterLayer({{0, 0}, {10, 0}}, 5.0f, 0.5f, nan).empty());

    // Slopes outside (0, 1] still end, on p0 at the working height.
    for (const float angle : {0.0f, -0.5f, 2.0f, 4.0f}) {
        // The sine decides, not the angle: 0 gives no slope, and -0.5 and 4 give negative ones,
        // sin(4) being about -0.76. None of them may loop forever or leave the tool above the
        // working height.
        const std::vector<PathVertex> ramp =
            PathHelper::addRampMoves({{0, 0}, {10, 0}}, false, 5.0f, angle, 0.1f, 1.0f, 1.0f);
        // Stops the test here because back() on an empty vector is undefined.
        ASSERT_FALSE(ramp.empty()) << angle;
        EXPECT_EQ(ramp.back().x, 0.0);
        EXPECT_EQ(ramp.back().z, -1.0);
    }
    // A slope so flat that the zigzag would need a billion legs is refused.
    EXPECT_THROW(PathHelper::addRampMoves({{0, 0}, {10, 0}}, false, 1.0f, 1e-9f, 0.1f, 1.0f, 1.0f),
                 std::invalid_argument);
}

} // namespace
