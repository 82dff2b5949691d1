/*
 * Checks how often the view redraws and what its overlay diagnostics log, without a window or a
 * real timer. The first tests call the stateless rules: the interval for a set of inputs, whether
 * the timer must restart, and the cursor text. The next ones drive a RenderPacing object through
 * sequences of input and watch a counting timer behind it, with frame times passed in as plain
 * seconds. The last ones cover when a diagnostic snapshot is due and the exact log lines built
 * from it. Tests that switch the process-wide locale put the old one back before they end.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "workspace/view/OverlayDiagnosticText.h"
#include "workspace/view/RenderPacing.h"
#include "workspace/view/RenderRatePolicy.h"

namespace {

using RenderRate::Inputs;

// The view as the user works in it: visible in the active window, workspace
// created, cursor over it.
Inputs workingInView()
{
    // The flags not set here keep their defaults. The 20 ms baseline holds only while the paused
    // and final stock flags default to false.
    Inputs in;
    in.visible = true;
    in.activeWindow = true;
    in.hasWorkspace = true;
    in.cursorOverView = true;
    return in;
}

// One row of the interval table. An expectedMs of 0 means rendering is paused, not a timer that
// fires without delay.
struct PolicyCase
{
    const char* name;
    Inputs in;
    int expectedMs;
};

// Takes the inputs by value and returns the altered copy, so the base stays as it was and calls
// can be nested to change several flags in one table row.
Inputs with(Inputs in, bool Inputs::*field, bool value)
{
    in.*field = value;
    return in;
}

// Stands in for the render timer and never fires. It counts a start on a running timer as well,
// which is how the tests tell a restart from a timer left alone.
class CountingRenderTimer : public RenderTimerSink
{
public:
    void start(int intervalMs) override
    {
        ++starts;
        running = true;
        lastStartMs = intervalMs;
    }
    // Counts a stop even when nothing runs, so a second pause that reached the timer would show up
    // in the count.
    void stop() override
    {
        ++stops;
        running = false;
    }
    bool isActive() const override { return running; }

    int starts = 0;
    int stops = 0;
    // No policy interval is negative, so -1 means the timer was never started.
    int lastStartMs = -1;
    bool running = false;
};

} // namespace

TEST(RenderRatePolicy, ChoosesTheIntervalFromWhatTheUserDoes)
{
    const Inputs work = workingInView();
    Inputs away = work;
    away.cursorOverView = false;
    Inputs previewAway = with(away, &Inputs::cuttingPreview, true);
    Inputs stockAway = with(away, &Inputs::finalStockComputing, true);
    // Built from the inputs with the cursor elsewhere, so the preview flag alone could raise the
    // rate. The stock case below keeps the cursor over the view and would drop from 20 to 250 if
    // its flag counted without a workspace.
    Inputs noWorkspacePreview = with(previewAway, &Inputs::hasWorkspace, false);
    Inputs noWorkspaceStock = with(work, &Inputs::finalStockComputing, true);
    noWorkspaceStock.hasWorkspace = false;

    // Together the rows fix an order of precedence: paused gives 0, a hidden view or inactive
    // window 1000, a final stock being computed 250, a cutting preview or the cursor over the view
    // 20, and anything else 1000. The stock and preview flags count only once a workspace exists.
    const PolicyCase cases[] = {
        {"cursor over the view", work, 20},
        {"cursor elsewhere", away, 1000},
        {"paused wins over everything", with(work, &Inputs::paused, true), 0},
        {"paused while the stock is computed",
         with(with(work, &Inputs::paused, true), &Inputs::finalStockComputing, true), 0},
        {"cutting preview with the cursor elsewhere", previewAway, 20},
        {"final stock computed, cursor over the view",
         with(work, &Inputs::finalStockComputing, true), 250},
        {"final stock computed, cursor elsewhere", stockAway, 250},
        {"final stock wins over the cutting preview",
         with(previewAway, &Inputs::finalStockComputing, true), 250},
        {"inactive window, cursor over the view", with(work, &Inputs::activeWindow, false), 1000},
        {"inactive window while the stock is computed",
         with(stockAway, &Inputs::activeWindow, false), 1000},
        {"inactive window during the cutting preview",
         with(previewAway, &Inputs::activeWindow, false), 1000},
        {"hidden view", with(work, &Inputs::visible, false), 1000},
        {"hidden view while the stock is computed", with(stockAway, &Inputs::visible, false), 1000},
        {"preview flag without a workspace", noWorkspacePreview, 1000},
        {"stock flag without a workspace, cursor over the view", noWorkspaceStock, 20},
        {"cursor over the view before the workspace exists",
         with(work, &Inputs::hasWorkspace, false), 20},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RenderRate::chooseIntervalMs(c.in), c.expectedMs);
    }
}

TEST(RenderRatePolicy, RestartsTheTimerOnlyWhenSomethingChanged)
{
    // The first row has no reason to restart. Each later row adds exactly one: a forced update, a
    // chosen interval unlike the current one, or a timer that is not running.
    struct RestartCase
    {
        bool force;
        int chosen;
        int current;
        bool running;
        bool restart;
    } const cases[] = {
        {false, 20, 20, true, false},
        {true, 20, 20, true, true},
        {false, 1000, 20, true, true},
        {false, 20, 20, false, true},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.force << " " << c.chosen << " " << c.current << " " << c.running);
        EXPECT_EQ(RenderRate::timerNeedsRestart(c.force, c.chosen, c.current, c.running),
                  c.restart);
    }
}

TEST(RenderRatePolicy, CursorStatusTextHasThreeDecimalsInEveryLocale)
{
    // A default-constructed QLocale holds the current default, kept here to be restored after the
    // loop.
    const QLocale before;
    // German writes a decimal comma, so the second pass fails if the text follows the default
    // locale.
    for (const char* name : {"C", "de_DE"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(RenderRate::cursorStatusText(1.5, -2.0, 0.12345),
                  QStringLiteral(" X: 1.500 Y: -2.000 Z: 0.123"));
    }
    QLocale::setDefault(before);
}

TEST(RenderRatePolicy, CursorLeavingAndReturningSwitchesTheTimer)
{
    CountingRenderTimer timer;
    RenderPacing pacing(timer);
    Inputs in = workingInView();
    pacing.updateRenderTimerInterval(true, in);
    ASSERT_EQ(timer.lastStartMs, 20);

    // Further input with nothing changed keeps the timer's phase.
    pacing.updateRenderTimerInterval(false, in);
    EXPECT_EQ(timer.starts, 1);

    in.cursorOverView = false;
    pacing.updateRenderTimerInterval(false, in);
    EXPECT_EQ(timer.lastStartMs, 1000);
    EXPECT_EQ(pacing.intervalMs(), 1000);

    in.cursorOverView = true;
    pacing.updateRenderTimerInterval(false, in);
    EXPECT_EQ(timer.lastStartMs, 20);
    // One forced start, one on leaving and one on returning. The unchanged update between them
    // adds none.
    EXPECT_EQ(timer.starts, 3);
}

TEST(RenderRatePolicy, DeactivationDuringTheFinalStockFallsToTheIdleRate)
{
    CountingRenderTimer timer;
    RenderPacing pacing(timer);
    Inputs in = workingInView();
    in.finalStockComputing = true;
    pacing.updateRenderTimerInterval(true, in);
    ASSERT_EQ(pacing.intervalMs(), 250);

    // The stock flag stays set, so the change from 250 to 1000 comes from the window alone.
    in.activeWindow = false;
    pacing.updateRenderTimerInterval(false, in);
    EXPECT_EQ(pacing.intervalMs(), 1000);
    EXPECT_EQ(timer.lastStartMs, 1000);
}

TEST(RenderRatePolicy, PauseTwiceThenResumeOnceRestartsOnceWithAFreshFrameClock)
{
    CountingRenderTimer timer;
    RenderPacing pacing(timer);
    const Inputs in = workingInView();
    pacing.updateRenderTimerInterval(true, in);
    // The first frame has no earlier one to measure from, so its step is 0. The next, at 10.5
    // after 10.0, gets 0.5.
    EXPECT_DOUBLE_EQ(pacing.beginFrame(10.0), 0.0);
    pacing.endFrame(10.0);
    EXPECT_DOUBLE_EQ(pacing.beginFrame(10.5), 0.5);
    pacing.endFrame(10.5);
    const int startsBefore = timer.starts;

    // The call returns true only when it really resumes rendering. Both pauses return false, and
    // the second must not stop the timer again.
    EXPECT_FALSE(pacing.setOpenGLRenderingPaused(true, in));
    EXPECT_FALSE(pacing.setOpenGLRenderingPaused(true, in));
    EXPECT_EQ(timer.stops, 1);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(pacing.intervalMs(), 0);

    // Input while paused neither starts the timer nor changes the period.
    pacing.updateRenderTimerInterval(false, in);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(pacing.intervalMs(), 0);

    EXPECT_TRUE(pacing.setOpenGLRenderingPaused(false, in));
    EXPECT_EQ(timer.starts, startsBefore + 1);
    EXPECT_EQ(timer.lastStartMs, 20);
    // Resuming is not counted: one resume undoes two pauses, and another finds nothing to do.
    EXPECT_FALSE(pacing.setOpenGLRenderingPaused(false, in));
    EXPECT_EQ(timer.starts, startsBefore + 1);

    // The pause lasted 30 s; the first frame after it moves the scene by 0 s.
    EXPECT_DOUBLE_EQ(pacing.beginFrame(40.5), 0.0);
    pacing.endFrame(40.5);
    // The expected step is written as a subtraction because it carries the rounding of 40.52. A
    // literal 0.02 could differ by more than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(pacing.beginFrame(40.52), 40.52 - 40.5);
}

TEST(RenderRatePolicy, EmptyOverlayFramesLogOneAutomaticSnapshot)
{
    CountingRenderTimer timer;
    RenderPacing pacing(timer);
    // Before the workspace exists an empty frame logs nothing.
    EXPECT_FALSE(pacing.takeDiagnosticSnapshot(false, true));
    // The first argument says a workspace exists, the second that the overlay frame is empty. A
    // frame with content logs nothing unasked.
    EXPECT_FALSE(pacing.takeDiagnosticSnapshot(true, false));
    EXPECT_TRUE(pacing.takeDiagnosticSnapshot(true, true));
    EXPECT_FALSE(pacing.takeDiagnosticSnapshot(true, true));
    EXPECT_FALSE(pacing.takeDiagnosticSnapshot(true, true));

    // The automatic snapshot is spent by now, so only an explicit request can produce another.
    pacing.requestImGuiDiagnosticSnapshot();
    EXPECT_TRUE(pacing.takeDiagnosticSnapshot(true, true));
    EXPECT_FALSE(pacing.takeDiagnosticSnapshot(true, true));
}

TEST(RenderRatePolicy, RequestsAreHonouredOnceWhateverTheFrameHolds)
{
    CountingRenderTimer timer;
    RenderPacing pacing(timer);
    pacing.requestImGuiDiagnosticSnapshot();
    pacing.requestImGuiDiagnosticSnapshot();
    EXPECT_TRUE(pacing.takeDiagnosticSnapshot(true, false));
    // Both requests raise the sequence, yet one frame answers them together.
    EXPECT_EQ(pacing.snapshotSequence(), 2u);
    EXPECT_FALSE(pacing.takeDiagnosticSnapshot(true, false));

    // A full frame did not use up the automatic one.
    EXPECT_TRUE(pacing.takeDiagnosticSnapshot(true, true));

    // Without a workspace only a request logs.
    RenderPacing early(timer);
    // The request is answered on an empty frame without a workspace, and that must not spend the
    // automatic snapshot, which the last line still expects.
    early.requestImGuiDiagnosticSnapshot();
    EXPECT_TRUE(early.takeDiagnosticSnapshot(false, true));
    EXPECT_FALSE(early.takeDiagnosticSnapshot(true, false));
    EXPECT_TRUE(early.takeDiagnosticSnapshot(true, true));
}

TEST(RenderRatePolicy, SnapshotLinesCarryTheRequestSequenceInEveryLocale)
{
    CountingRenderTimer timer;
    RenderPacing pacing(timer);
    pacing.requestImGuiDiagnosticSnapshot();
    // The second request makes the sequence 2, the number the log lines print after "project=".
    pacing.requestImGuiDiagnosticSnapshot();
    ASSERT_TRUE(pacing.takeDiagnosticSnapshot(true, false));

    OverlayDiagnostic::FrameFacts facts;
    facts.sequence = pacing.snapshotSequence();
    // The fraction would gain a decimal comma and the seven-digit vertex count below would gain
    // group separators if the German locale reached the output.
    facts.displayWidth = 1280.5f;
    facts.displayHeight = 1024;
    facts.framebufferScaleX = facts.framebufferScaleY = 1.25f;
    facts.commandLists = 1;
    facts.totalVertices = 1234567;
    facts.totalIndices = 30;
    facts.drawFramebuffer = 3;
    facts.defaultFramebuffer = 3;
    facts.viewport[2] = 1280;
    facts.viewport[3] = 1024;
    // Returns the previous global locale for restoring. The named locale must be installed on the
    // machine, as its constructor throws otherwise.
    const std::locale before = std::locale::global(std::locale("de_DE.UTF-8"));
    const std::string line = OverlayDiagnostic::frameLine(facts);
    const std::string error = OverlayDiagnostic::glErrorLine(facts.sequence, 1282);
    // Restored before the comparisons, so only the two lines above are built under the German
    // locale.
    std::locale::global(before);
    EXPECT_EQ(line,
              "[ImGuiDiagnostic][project=2 displaySize=1280.5x1024 framebufferScale=1.25x1.25 "
              "cmdLists=1 totalVertices=1234567 totalIndices=30 context=0 drawFramebuffer=3 "
              "defaultFramebuffer=3 viewport=[0,0,1280,1024]");
    EXPECT_EQ(error, "[ImGuiDiagnostic][project=2][gl-error-after-render] code=1282");
    EXPECT_EQ(OverlayDiagnostic::skippedNoFunctionsLine(2),
              "[ImGuiDiagnostic][project=2][snapshot-skipped] reason=no-context-functions");
}

TEST(RenderRatePolicy, OverlayFrameIsEmptyWithoutDataListsOrVertices)
{
    // Without draw data the counts are -1 and must not matter. With data, two lists holding no
    // vertices still make an empty frame.
    struct EmptyCase
    {
        bool hasData;
        int lists, vertices;
        bool empty;
    } const cases[] = {
        {false, -1, -1, true}, {true, 0, 0, true}, {true, 2, 0, true}, {true, 1, 6, false}};
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasData << " " << c.lists << " " << c.vertices);
        EXPECT_EQ(OverlayDiagnostic::frameEmpty(c.hasData, c.lists, c.vertices), c.empty);
    }
}
