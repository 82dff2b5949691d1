/*
 * Checks the origin calculations and the apply wait without a wizard or a running timer. An origin
 * is a base point plus offsets, and the machine's own origin is its machine position minus its
 * work position; the tests go both ways between these forms. The wait holds one target, takes
 * statuses and ticks from its caller, and goes idle after a match, a timeout or a cancel. Times
 * are plain millisecond arguments, so the limit can be tested exactly where the caller chooses.
 */
#include "ui/jobsetup/WorkOriginApplyWait.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"

#include <gtest/gtest.h>

namespace {

using namespace work_origin;

// The default layout: anchor 1 at (-360.158, -234.568), anchor 2 90, 45
// further, the four-axis origin -8, 37.5 from anchor 1.
CNCStatus statusAt(double machineX, double machineY, double workX, double workY)
{
    CNCStatus status;
    status.machinePos.x = machineX;
    status.machinePos.y = machineY;
    status.workPos.x = workX;
    status.workPos.y = workY;
    return status;
}

// The tolerance absorbs floating-point error from sums such as -360.158 + 90, while staying far
// below the thousandths that matching works in.
void expectPoint(const QPointF& actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
}

TEST(OriginPageArithmetic, BaseChoicesPerModelAndAxisCount)
{
    auto indices = [](const QVector<BaseChoice>& choices) {
        QVector<int> out;
        for (const BaseChoice& c : choices)
            out.append(c.anchorIndex);
        return out;
    };
    // An anchor index is not a list position: without anchor 2, the current position moves up to
    // second place but keeps index 3. A four-axis job offers index 4 alone, whatever the model.
    EXPECT_EQ(indices(baseChoices(false, "DV1")), (QVector<int>{1, 2, 3}));
    EXPECT_EQ(indices(baseChoices(false, "OV1")), (QVector<int>{1, 3}));
    EXPECT_EQ(indices(baseChoices(false, "OV1Pro")), (QVector<int>{1, 3}));
    EXPECT_EQ(indices(baseChoices(true, "OV1")), (QVector<int>{4}));
    const auto three = baseChoices(false, "QB1");
    EXPECT_EQ(three[0].text, "Anchor1");
    EXPECT_EQ(three[1].text, "Anchor2");
    EXPECT_EQ(three[2].text, "Current Pos");
    EXPECT_EQ(baseChoices(true, "QB1")[0].text, "4Axis Origin");
}

TEST(OriginPageArithmetic, BasePointsOfEveryAnchor)
{
    const CNCStatus status = statusAt(-100, -50, 20, 10);
    expectPoint(basePoint(1, status), -360.158, -234.568);
    expectPoint(basePoint(2, status), -270.158, -189.568);
    // Index 3 has no fixed point and yields the machine position in the status, so its base moves
    // with the spindle.
    expectPoint(basePoint(3, status), -100, -50);
    expectPoint(basePoint(4, status), -368.158, -197.068);
    // Unusable indices count as anchor 1.
    expectPoint(basePoint(5, status), -360.158, -234.568);
    expectPoint(basePoint(-1, status), -360.158, -234.568);
    expectPoint(selectedAnchor(2, status), -270.158, -189.568);
    // Unlike basePoint, selectedAnchor does not follow the spindle: index 3 falls back to anchor
    // 1.
    expectPoint(selectedAnchor(3, status), -360.158, -234.568);
}

TEST(OriginPageArithmetic, CurrentPosPreviewsTheSpindleAndNegatesTheWorkPosition)
{
    const CNCStatus status = statusAt(-100, -50, 20, 10);
    // The origin is machine minus work: -100 - 20 = -120 and -50 - 10 = -60. Measured from the
    // spindle at (-100, -50), that origin is (-20, -10) away, the work position with its sign
    // reversed.
    expectPoint(currentOrigin(status), -120, -60);
    expectPoint(previewOrigin(3, 0, 0, false, status), -100, -50);
    const auto [x, y] = currentOffsets(3, false, status);
    EXPECT_DOUBLE_EQ(x, -20);
    EXPECT_DOUBLE_EQ(y, -10);
}

TEST(OriginPageArithmetic, OffsetsFromTheCurrentOriginPreviewIt)
{
    // Whatever the anchor, offsets derived from the machine's origin put
    // the preview back on it, so an anchor change keeps the page synced.
    const CNCStatus status = statusAt(-200.25, -120.5, 30.125, 40.0625);
    // The status puts the origin at (-230.375, -160.5625). For anchor 1 the X offset is -230.375 +
    // 360.158 = 129.783, and adding it back to the anchor returns the same origin. Anchor 3 goes
    // through the same round trip with the spindle as its base.
    for (int anchor : {1, 2, 3}) {
        const auto [x, y] = currentOffsets(anchor, false, status);
        EXPECT_TRUE(originsMatch(previewOrigin(anchor, x, y, false, status), currentOrigin(status)))
            << anchor;
    }
}

TEST(OriginPageArithmetic, FourAxisJobsHaveNoYOffset)
{
    const CNCStatus status = statusAt(-300, -150, 10, 5);
    // The origin X is -300 - 10 = -310, which lies 58.158 from the four-axis origin. Y is forced
    // to zero, although the reported origin is 42.068 away from it.
    const auto [x, y] = currentOffsets(4, true, status);
    EXPECT_NEAR(x, -310 + 368.158, 1e-9);
    EXPECT_EQ(y, 0);
    // The preview's Y is the four-axis origin's, whatever was typed.
    expectPoint(previewOrigin(4, 30, 77, true, status), -338.158, -197.068);
    // The same anchor in a three-axis reading keeps its Y.
    EXPECT_NEAR(currentOffsets(4, false, status).second, -155 + 197.068, 1e-9);
}

TEST(OriginPageArithmetic, MatchingRoundsToThousandths)
{
    struct MatchCase
    {
        double a;
        double b;
        bool match;
    };
    for (const MatchCase& c :
         {MatchCase{10.0004, 10.0001, true}, MatchCase{10.0004, 10.0006, false},
          MatchCase{-360.158, -360.158, true}, MatchCase{-0.0004, 0.0004, true},
          MatchCase{0.0005, 0.0004, false}}) {
        // Each pair is tried on X and then on Y with the other coordinate equal, so a comparison
        // that skipped one axis would fail.
        EXPECT_EQ(originsMatch(QPointF(c.a, 1), QPointF(c.b, 1)), c.match) << c.a << " " << c.b;
        EXPECT_EQ(originsMatch(QPointF(1, c.a), QPointF(1, c.b)), c.match) << c.a << " " << c.b;
    }
}

TEST(OriginPageArithmetic, StockOriginFromItsMinimumCorner)
{
    StockMaterialInfo stock;
    stock.length = 100;
    stock.width = 80;
    // Index 2 is the centre, (100 / 2, 80 / 2), and the other valid indices are corners. Indices
    // outside 0 to 4 fall back to the minimum corner.
    const std::pair<int, std::pair<double, double>> cases[] = {
        {0, {0, 0}},    {1, {100, 0}}, {2, {50, 40}}, {3, {0, 80}},
        {4, {100, 80}}, {-1, {0, 0}},  {7, {0, 0}},
    };
    for (const auto& [id, offsets] : cases) {
        stock.originIndex = id;
        EXPECT_EQ(stockOriginOffsetFromCorner(stock), offsets) << id;
    }
}

using Outcome = WorkOriginApplyWait::Outcome;

TEST(OriginApplyWait, NextStatusWithTheOriginSucceedsBeforeAnyTick)
{
    WorkOriginApplyWait wait;
    wait.begin(QPointF(-330.158, -234.568), 1000);
    EXPECT_EQ(wait.onStatus(QPointF(-360.158, -234.568)), Outcome::Waiting);
    // The report is off by 0.0001 on each axis and still matches, because both sides round to
    // (-330.158, -234.568).
    EXPECT_EQ(wait.onStatus(QPointF(-330.1581, -234.5679)), Outcome::Matched);
    EXPECT_FALSE(wait.isWaiting());
    // Ticks and statuses still queued change nothing.
    EXPECT_EQ(wait.onTick(QPointF(), 9000), Outcome::Idle);
    EXPECT_EQ(wait.onStatus(QPointF(-330.158, -234.568)), Outcome::Idle);
}

TEST(OriginApplyWait, NoMatchFailsOnceAtTheLimit)
{
    WorkOriginApplyWait wait;
    const QPointF elsewhere(0, 0);
    wait.begin(QPointF(10, 10), 5000);
    // Elapsed time is the tick's time minus the start time: 300 and 2999 ms keep waiting, 3100 ms
    // times out. The timeout is returned once; later calls get Idle, even for a status that
    // carries the target.
    EXPECT_EQ(wait.onTick(elsewhere, 5300), Outcome::Waiting);
    EXPECT_EQ(wait.onTick(elsewhere, 7999), Outcome::Waiting);
    EXPECT_EQ(wait.onTick(elsewhere, 8100), Outcome::TimedOut);
    EXPECT_FALSE(wait.isWaiting());
    EXPECT_EQ(wait.onTick(elsewhere, 8400), Outcome::Idle);
    EXPECT_EQ(wait.onStatus(QPointF(10, 10)), Outcome::Idle);
}

TEST(OriginApplyWait, TickWithTheOriginSucceedsEvenPastTheLimit)
{
    WorkOriginApplyWait wait;
    wait.begin(QPointF(10, 10), 0);
    // The origin is compared before the time is checked, so a late tick that finds the target
    // counts as success. At 3300 ms a mismatch would have timed out.
    EXPECT_EQ(wait.onTick(QPointF(10, 10), 3300), Outcome::Matched);
}

TEST(OriginApplyWait, CancelEndsTheWaitSilently)
{
    WorkOriginApplyWait wait;
    wait.begin(QPointF(1, 2), 0);
    wait.cancel();
    EXPECT_FALSE(wait.isWaiting());
    // After a cancel even a tick far past the limit gives Idle, so the caller has no failure to
    // show. The same object can then begin again with a new target.
    EXPECT_EQ(wait.onTick(QPointF(), 10000), Outcome::Idle);
    // The target is fixed when the wait begins.
    wait.begin(QPointF(3, 4), 0);
    EXPECT_EQ(wait.target(), QPointF(3, 4));
}

} // namespace
