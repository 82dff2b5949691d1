// The milling session's interface: its fresh state, the start rules and
// their clamps, speed presets, failed runs, stop, restart, delta
// acknowledgement, versions, and destruction during a run.
#include "cutsim/DexelMillingSession.h"
#include "libcutsim/src/MillingSessionImpl.h"
#include "tests/libcutsim/SessionTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using cutsim::DexelMillingSession;
using cutsim::MillingSessionAccess;
using cutsim::test::eventually;

namespace {

constexpr float kSessionCell = 0.25f;

// The animated start: the session is paused when this returns, so a test can inspect it or set a
// speed before any milling, and must call SetPaused(false) to let it run.
void startPaused(DexelMillingSession& session, const cutsim::CNC& cnc, int movesPerStep = 4,
                 int publishInterval = 100)
{
    session.StartCNC(cnc, kSessionCell, movesPerStep, publishInterval, false, {});
}

// The final-result start. It runs to its end without being unpaused, so Wait can follow directly.
void startFinal(DexelMillingSession& session, const cutsim::CNC& cnc, int movesPerStep = 4,
                int publishInterval = 100)
{
    session.StartCNCFinalResult(cnc, kSessionCell, movesPerStep, publishInterval, false, {});
}

// Gives the text of the error that Wait rethrows. "no error" stands for a Wait that returned, so a
// missing exception shows up as a plain text mismatch.
std::string waitError(DexelMillingSession& session)
{
    try {
        session.Wait();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(MillingSession, FreshSessionHasNothingToShow)
{
    DexelMillingSession session;
    EXPECT_TRUE(session.IsFinished());
    EXPECT_EQ(session.GetLoadState(), DexelMillingSession::Idle);
    // Odd starting values make an overwrite visible: when there is nothing to report, the call has
    // to leave both outputs as they were.
    cutsim::MillingProgress progress{7, 8, true};
    std::int32_t version = 42;
    EXPECT_FALSE(session.TryGetProgressOnly(progress, version));
    EXPECT_EQ(progress.processedMoves, 7);
    EXPECT_EQ(version, 42);
    bool visited = false;
    EXPECT_FALSE(session.VisitSharedVolumeWithVersion([&](const cutsim::CompressVolume&,
                                                          const cutsim::MillingProgress&,
                                                          std::int32_t) { visited = true; }));
    EXPECT_FALSE(visited);
    std::shared_ptr<const cutsim::MillingPreviewDelta> delta;
    EXPECT_FALSE(session.TryTakePreviewDelta(delta));
    EXPECT_FALSE(delta);
    // Stop and Wait are both allowed with no run to end, and neither moves the session out of
    // Idle.
    session.Stop();
    EXPECT_EQ(session.GetLoadState(), DexelMillingSession::Idle);
    EXPECT_NO_THROW(session.Wait());
}

TEST(MillingSession, StartClampsStepAndInterval)
{
    struct Case
    {
        int movesPerStep, publishInterval, storedStep, storedInterval;
    };
    // The step is raised to at least 1 first, then the interval to at least that step. So {50, 10}
    // is stored as 50 and 50, {1, 0} as 1 and 1, and {3, 900} stays as it is.
    for (const Case c : {Case{0, 5, 1, 5}, Case{1, 0, 1, 1}, Case{-7, -7, 1, 1},
                         Case{50, 10, 50, 50}, Case{3, 900, 3, 900}}) {
        DexelMillingSession session;
        startPaused(session, cutsim::test::zigzagProgram(2), c.movesPerStep, c.publishInterval);
        const auto& impl = MillingSessionAccess::impl(session);
        EXPECT_EQ(impl.movesPerStep, c.storedStep) << c.movesPerStep;
        EXPECT_EQ(impl.publishInterval, c.storedInterval) << c.publishInterval;
        EXPECT_TRUE(session.IsPaused());
        session.Stop();
    }
}

TEST(MillingSession, SecondStartWithoutWaitOrStopIsRefused)
{
    DexelMillingSession session;
    startPaused(session, cutsim::test::zigzagProgram(2));
    // Checks the message as well as the type, and is used for a run that is paused and for one
    // that has ended.
    const auto expectRefused = [&] {
        try {
            startFinal(session, cutsim::test::zigzagProgram(2));
            ADD_FAILURE() << "second start accepted";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "DexelMillingSession is already running.");
        }
    };
    expectRefused();
    session.Stop();

    // Also when the first run has already ended but was not joined.
    startFinal(session, cutsim::test::zigzagProgram(2));
    // Finished is not the same as joined. The run is over here, yet a new start is refused until
    // Wait or Stop has collected it.
    ASSERT_TRUE(eventually([&] { return session.IsFinished(); }));
    expectRefused();
    session.Wait();
    EXPECT_NO_THROW(startFinal(session, cutsim::test::zigzagProgram(2)));
    session.Wait();
}

// A preset sets two things: the sleep between ticks, and the moves per tick as the step times a
// factor. With a step of 10, preset 4 gives no sleep and 10 * 12 = 120 moves.
TEST(MillingSession, SpeedPresets)
{
    struct Case
    {
        int preset;
        int sleepMs;
        int factor;
    };
    DexelMillingSession session;
    startPaused(session, cutsim::test::zigzagProgram(2), 10);
    auto& impl = MillingSessionAccess::impl(session);
    // Generation and pace are read under one lock, so the pair belongs to a single preset change.
    const auto speed = [&] {
        std::lock_guard<std::mutex> lock(impl.speedMutex);
        return std::make_pair(impl.speedGeneration, impl.movesPerTick);
    };
    // 7, -1 and 0 fall back to 33 ms and factor 1. The generation still rises between them
    // although the pace stays the same, so a change is judged by the preset's number.
    for (const Case c : {Case{1, 17, 2}, Case{2, 7, 4}, Case{3, 7, 8}, Case{4, 0, 12},
                         Case{7, 33, 1}, Case{-1, 33, 1}, Case{0, 33, 1}}) {
        const auto before = speed();
        session.SetSpeedPreset(static_cast<DexelMillingSession::SpeedPreset>(c.preset));
        EXPECT_EQ(impl.tickSleepMs.load(), c.sleepMs) << c.preset;
        EXPECT_EQ(speed().first, before.first + 1) << c.preset;
        EXPECT_EQ(speed().second, 10 * c.factor) << c.preset;
    }
    // Repeating the current preset keeps the generation and the pace.
    session.SetSpeedPreset(DexelMillingSession::Unthrottled);
    const auto once = speed();
    session.SetSpeedPreset(DexelMillingSession::Unthrottled);
    EXPECT_EQ(speed(), once);
    session.Stop();

    // A start forgets a preset chosen before it.
    startPaused(session, cutsim::test::zigzagProgram(2), 10);
    // Unthrottled had set 0 ms and 120 moves; the new start is back at 33 ms and 10 * 1 moves.
    EXPECT_EQ(impl.tickSleepMs.load(), 33);
    EXPECT_EQ(speed().second, 10);
    {
        // The braces release the lock before Stop, which has to wait for the run to end.
        std::lock_guard<std::mutex> lock(impl.speedMutex);
        EXPECT_EQ(impl.speedPreset, 0);
    }
    session.Stop();
}

TEST(MillingSession, AFailedRunRethrowsUntilTheNextStart)
{
    cutsim::CNC noBox = cutsim::test::zigzagProgram(2);
    // Both sets of bounds are switched off, which leaves nothing to take a stock box from.
    noBox.hasStockBounds = noBox.hasToolpathBounds = false;
    DexelMillingSession session;
    startFinal(session, noBox);
    const std::string text = "Dexel stock bounds or cell size are invalid.";
    EXPECT_THROW(session.Wait(), std::invalid_argument);
    // The error is kept after the first Wait has thrown it, so a second Wait throws it again.
    EXPECT_EQ(waitError(session), text);
    EXPECT_EQ(session.GetLoadState(), DexelMillingSession::Failed);
    EXPECT_EQ(session.GetLoadError(), text);
    EXPECT_TRUE(session.IsFinished());
    // Stop takes back the failure itself, so the state is Idle and Wait returns quietly. The text
    // stays readable until the next start.
    EXPECT_NO_THROW(session.Stop());
    EXPECT_EQ(session.GetLoadState(), DexelMillingSession::Idle);
    EXPECT_EQ(session.GetLoadError(), text);
    EXPECT_NO_THROW(session.Wait());

    // The next start clears the text.
    startPaused(session, cutsim::test::zigzagProgram(2));
    EXPECT_EQ(session.GetLoadError(), "");
    session.Stop();
}

TEST(MillingSession, RestartNeedsAWaitedAnimatedRunThatReachedItsEnd)
{
    DexelMillingSession session;
    const cutsim::CNC cnc = cutsim::test::zigzagProgram(3);
    startPaused(session, cnc);
    // The preset has to follow the start, because a start resets it.
    session.SetSpeedPreset(DexelMillingSession::Unthrottled);
    session.SetPaused(false);
    ASSERT_TRUE(eventually([&] { return session.IsFinished(); }));
    // The run has reached its end but has not been joined, so the restart is refused, just as a
    // new start would be.
    EXPECT_FALSE(session.RestartFromCachedStock());
    session.Wait();
    ASSERT_EQ(session.GetLoadState(), DexelMillingSession::Ready);
    EXPECT_TRUE(session.RestartFromCachedStock());
    // A restart comes up paused like an animated start, so it too needs SetPaused(false).
    EXPECT_TRUE(session.IsPaused());
    // The restart mills from the initial stock again, with the same maps.
    ASSERT_TRUE(eventually([&] { return session.GetLoadState() == DexelMillingSession::Ready; }));
    session.SetPaused(false);
    session.Wait();
    cutsim::MillingProgress progress;
    std::int32_t version = 0;
    ASSERT_TRUE(session.TryGetProgressOnly(progress, version));
    EXPECT_TRUE(progress.completed);
    EXPECT_EQ(progress.processedMoves, progress.totalMoves);

    // Neither a final-result run nor a stopped one keeps a stock to restart.
    startFinal(session, cnc);
    session.Wait();
    EXPECT_FALSE(session.RestartFromCachedStock());
    startPaused(session, cnc);
    session.Stop();
    EXPECT_FALSE(session.RestartFromCachedStock());
}

// One delta at a time may be out with the viewer. It counts as outstanding until its own version
// is acknowledged, and meanwhile no other is built.
TEST(MillingSession, AWrongAcknowledgementKeepsTheDeltaOutstanding)
{
    DexelMillingSession session;
    startPaused(session, cutsim::test::zigzagProgram(40, 4), 2);
    session.SetSpeedPreset(DexelMillingSession::Speed1x);
    session.SetPaused(false);
    std::shared_ptr<const cutsim::MillingPreviewDelta> delta;
    ASSERT_TRUE(eventually([&] { return session.TryTakePreviewDelta(delta); }));
    session.AcknowledgePreviewDelta(delta->version + 1000);
    auto& impl = MillingSessionAccess::impl(session);
    // pendingDelta is shared with the running thread and is read under volumeMutex.
    const auto pending = [&] {
        std::lock_guard<std::mutex> lock(impl.volumeMutex);
        return impl.pendingDelta != nullptr;
    };
    // Nothing new is built while one is outstanding.
    EXPECT_TRUE(eventually([&] { return impl.probe.batches.load() > 3; }));
    // Several batches have been milled by now. An empty pendingDelta shows that they built no
    // delta, not merely that one was held back from the caller.
    EXPECT_FALSE(pending());
    std::shared_ptr<const cutsim::MillingPreviewDelta> next;
    EXPECT_FALSE(session.TryTakePreviewDelta(next));
    // The matching version frees the stream, and a later batch can publish again.
    session.AcknowledgePreviewDelta(delta->version);
    ASSERT_TRUE(eventually([&] { return session.TryTakePreviewDelta(next); }));
    EXPECT_GT(next->version, delta->version);
    session.Stop();
}

TEST(MillingSession, VersionsKeepCountingAndGenerationsRisePerStart)
{
    DexelMillingSession session;
    auto& impl = MillingSessionAccess::impl(session);
    // Both counters are read under the same lock, so they describe one moment.
    const auto counters = [&] {
        std::lock_guard<std::mutex> lock(impl.volumeMutex);
        return std::make_pair(impl.version, impl.runGeneration);
    };
    startFinal(session, cutsim::test::zigzagProgram(2));
    session.Wait();
    const auto first = counters();
    EXPECT_EQ(first.second, 1u);
    startPaused(session, cutsim::test::zigzagProgram(2));
    session.SetPaused(false);
    session.SetSpeedPreset(DexelMillingSession::Unthrottled);
    session.Wait();
    const auto second = counters();
    // A new start does not set the version back, so a viewer can tell a new volume from one it has
    // seen by the number alone.
    EXPECT_GT(second.first, first.first);
    EXPECT_EQ(second.second, 2u);
    ASSERT_TRUE(session.RestartFromCachedStock());
    // A restart from the cached stock counts as a start too. The version has already risen when
    // the call returns.
    EXPECT_EQ(counters().second, 3u);
    EXPECT_GT(counters().first, second.first);

    // A delta of an earlier start is discarded, not handed out.
    std::shared_ptr<const cutsim::MillingPreviewDelta> delta;
    session.Stop();
    {
        // Plants a delta of the previous generation by hand. The stream is marked open so that the
        // generation is what makes the take fail. The lock ends with the braces, as a std::mutex
        // must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(impl.volumeMutex);
        auto stale = std::make_shared<cutsim::MillingPreviewDelta>();
        stale->runGeneration = impl.runGeneration - 1;
        impl.pendingDelta = stale;
        impl.deltaStreamClosed = false;
    }
    EXPECT_FALSE(session.TryTakePreviewDelta(delta));
    std::lock_guard<std::mutex> lock(impl.volumeMutex);
    // The stale delta is dropped as well as refused, so it cannot block the place of a newer one.
    EXPECT_FALSE(impl.pendingDelta);
}

TEST(MillingSession, AnEmptyVisitorWithAVolumeThrows)
{
    DexelMillingSession session;
    startFinal(session, cutsim::test::zigzagProgram(2));
    session.Wait();
    // The braces make an empty std::function, which throws when called. A fresh session returns
    // false without calling its visitor, so the volume of a finished run is needed to get that
    // far.
    EXPECT_THROW(session.VisitSharedVolumeWithVersion({}), std::bad_function_call);
}

TEST(MillingSession, DestructionDuringARunStopsAndJoins)
{
    for (const bool paused : {true, false}) {
        auto session = std::make_unique<DexelMillingSession>();
        // A long program at one move per step keeps the run from ending before the session is
        // destroyed.
        startPaused(*session, cutsim::test::zigzagProgram(200, 20), 1);
        session->SetPaused(paused);
        // This reference dies with the session and must not be used after the reset below.
        auto& impl = MillingSessionAccess::impl(*session);
        // The paused case waits until the session is ready. The other also waits for more than two
        // batches, so that destruction meets a thread in the middle of milling.
        ASSERT_TRUE(eventually([&] {
            return session->GetLoadState() == DexelMillingSession::Ready &&
                   (paused || impl.probe.batches.load() > 2);
        }));
        EXPECT_FALSE(session->IsFinished());
        // Destruction has to wake a paused run as well as end a moving one, then join it. A
        // std::thread destroyed while still joinable would terminate the whole test program.
        EXPECT_NO_THROW(session.reset());
    }
}
