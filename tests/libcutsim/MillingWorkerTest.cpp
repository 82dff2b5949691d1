// The session's worker and what it publishes: progress, the shared volume
// and its version, preview deltas and their acknowledgement, pausing, the
// pace and batch sizing, and the final volume of a run.
#include "cutsim/DexelMillingSession.h"
#include "libcutsim/src/MillingSessionImpl.h"
#include "libcutsim/src/SessionData.h"
#include "tests/libcutsim/SessionTestSupport.h"

#include <gtest/gtest.h>

using cutsim::DexelMillingSession;
using cutsim::MillingSessionAccess;
using cutsim::test::eventually;

namespace {

// Runs milling sessions on the zigzag program and checks what a host sees of them. The session
// tests start a run, wait with eventually for a state or a probe counter, and then take deltas,
// read the shared volume through the visitor or look into the Impl. A delta moves from
// pendingDelta to outstandingDelta when the host takes it, and has to be acknowledged for the
// stream to go on. End results are compared with the same program milled without a session. The
// sizing, merging and error tests call the worker's functions directly.
constexpr float kWorkerCell = 0.25f;

// The same program milled directly, batch after batch.
cutsim::CompressVolume millDirectly(const cutsim::CNC& cnc, float cell)
{
    // Neither a stock-ready callback nor a stop flag is passed, so the preparation runs to its end
    // and sizes the collision arrays itself.
    auto data = cutsim::PrepareSessionData(cnc, false, {}, {}, nullptr, cell);
    // Relies on every batch advancing currentMove; without that the loop would not end. A program
    // without moves skips it and returns the untouched stock.
    while (data->currentMove < data->totalMoves)
        cutsim::MillMoveBatch(1000, data.get(), nullptr, 0, nullptr);
    return data->volume;
}

// Copies the dexels during the visit, so the result stays fixed while the worker goes on. If the
// visitor is not run, the result is empty and calls and progress keep what the caller put there.
// The caller sets calls to zero, since it is only counted up.
std::vector<cutsim::Dexel> sharedDexels(const DexelMillingSession& session, int* calls = nullptr,
                                        cutsim::MillingProgress* progress = nullptr)
{
    std::vector<cutsim::Dexel> dexels;
    session.VisitSharedVolumeWithVersion(
        [&](const cutsim::CompressVolume& v, const cutsim::MillingProgress& p, std::int32_t) {
            dexels = v.dexels;
            if (calls != nullptr)
                ++*calls;
            if (progress != nullptr)
                *progress = p;
        });
    return dexels;
}

// Gives -1 if the visitor is not run, so a comparison with the version of a delta then fails.
std::int32_t sharedVersionOf(const DexelMillingSession& session)
{
    std::int32_t version = -1;
    session.VisitSharedVolumeWithVersion([&](const cutsim::CompressVolume&,
                                             const cutsim::MillingProgress&,
                                             std::int32_t v) { version = v; });
    return version;
}

// The copy must already hold the whole grid, as nothing is resized or range-checked here. The
// spans lie one after another in delta.dexels, each starting at its offset. With 10 columns, a
// span of row 2, columns 2 to 8 (end excluded) and offset 2 writes delta.dexels[2..7] to
// copy[22..27].
void applyDelta(std::vector<cutsim::Dexel>& copy, const cutsim::MillingPreviewDelta& delta)
{
    const auto nx = static_cast<std::size_t>(delta.gridColumns);
    for (const auto& span : delta.rows) {
        for (std::int32_t c = span.firstColumn; c < span.endColumn; ++c)
            copy[static_cast<std::size_t>(span.row) * nx + static_cast<std::size_t>(c)] =
                delta.dexels[span.offset + static_cast<std::size_t>(c - span.firstColumn)];
    }
}

} // namespace

TEST(MillingWorker, AHostThatAppliesEveryDeltaHoldsTheVolume)
{
    const cutsim::CNC cnc = cutsim::test::zigzagProgram(30, 3);
    DexelMillingSession session;
    session.StartCNC(cnc, kWorkerCell, 3, 100, false, {});
    ASSERT_TRUE(eventually([&] { return session.GetLoadState() >= 3; }));
    // The base copy is taken before the run is unpaused: a delta holds changed spans only, so it
    // needs the full stock beneath it.
    std::vector<cutsim::Dexel> copy = sharedDexels(session);
    ASSERT_FALSE(copy.empty());
    session.SetPaused(false);
    session.SetSpeedPreset(DexelMillingSession::Speed8x);
    std::shared_ptr<const cutsim::MillingPreviewDelta> delta;
    int deltas = 0;
    std::int32_t lastVersion = 0;
    ASSERT_TRUE(eventually([&] {
        if (!session.TryTakePreviewDelta(delta))
            return false;
        ++deltas;
        // Versions must rise from one delta to the next but may skip numbers, as other
        // publications raise the version too.
        EXPECT_GT(delta->version, lastVersion);
        lastVersion = delta->version;
        applyDelta(copy, *delta);
        // Acknowledged after the spans are applied, which releases the delta and lets the worker
        // hand over the next one.
        session.AcknowledgePreviewDelta(delta->version);
        // Only the delta marked completed ends the polling, so the ones before it are all applied
        // on the way.
        return delta->progress.completed;
    }));
    // Once the worker has finished, the shared volume and its version can be compared without
    // changing in between.
    session.Wait();
    EXPECT_GT(deltas, 1);
    // The end-of-run delta's version stands for the final state.
    EXPECT_EQ(sharedVersionOf(session), lastVersion);
    // The first comparison checks the copy against the session's own volume, the second against
    // independent milling, which would also show an error common to the deltas and the shared
    // volume.
    EXPECT_TRUE(cutsim::test::sameDexels(copy, sharedDexels(session)));
    EXPECT_TRUE(cutsim::test::sameDexels(copy, millDirectly(cnc, kWorkerCell).dexels));
}

TEST(MillingWorker, NothingToMillStillEndsWithAnEmptyDelta)
{
    cutsim::CNC cnc = cutsim::test::zigzagProgram(1);
    // Only the moves go. The stock box and the tool stay, so the preparation still succeeds and
    // the run ends normally with 0 of 0 moves. It needs no unpausing to get there.
    cnc.moves.clear();
    DexelMillingSession session;
    session.StartCNC(cnc, kWorkerCell, 10, 100, false, {});
    session.Wait();
    std::shared_ptr<const cutsim::MillingPreviewDelta> delta;
    ASSERT_TRUE(session.TryTakePreviewDelta(delta));
    EXPECT_TRUE(delta->rows.empty());
    EXPECT_TRUE(delta->progress.completed);
    EXPECT_EQ(delta->progress.totalMoves, 0);
}

// Covers both ways a host can block the stream: a delta left in pendingDelta, or one taken and
// never acknowledged, which stays in outstandingDelta. In either case the run must still reach its
// end.
TEST(MillingWorker, AHostThatNeverTakesOrAcknowledgesClosesTheStream)
{
    for (const bool takesFirst : {false, true}) {
        DexelMillingSession session;
        session.StartCNC(cutsim::test::zigzagProgram(20, 2), kWorkerCell, 2, 100, false, {});
        session.SetSpeedPreset(DexelMillingSession::Unthrottled);
        session.SetPaused(false);
        std::shared_ptr<const cutsim::MillingPreviewDelta> taken;
        if (takesFirst) {
            ASSERT_TRUE(eventually([&] { return session.TryTakePreviewDelta(taken); }));
        }
        session.Wait();
        auto& impl = MillingSessionAccess::impl(session);
        std::int32_t builtVersion = 0;
        {
            // The worker's delta fields are read under the volume mutex. The block ends before the
            // next session call, so the test does not hold the mutex during it.
            std::lock_guard<std::mutex> lock(impl.volumeMutex);
            EXPECT_TRUE(impl.deltaStreamClosed);
            EXPECT_FALSE(impl.finalDeltaPublished);
            const auto& held = takesFirst ? impl.outstandingDelta : impl.pendingDelta;
            ASSERT_TRUE(held) << takesFirst;
            // Kept now, because the attempt to take a delta below discards one that is still
            // pending.
            builtVersion = held->version;
        }
        std::shared_ptr<const cutsim::MillingPreviewDelta> delta;
        // A closed stream hands out nothing, not even the delta that was waiting. One already
        // taken stays outstanding, as the host may still be using it.
        EXPECT_FALSE(session.TryTakePreviewDelta(delta));
        {
            std::lock_guard<std::mutex> lock(impl.volumeMutex);
            EXPECT_FALSE(impl.pendingDelta);
            EXPECT_EQ(impl.outstandingDelta != nullptr, takesFirst);
        }
        // The shared volume is newer than the last delta built, so a host that fell behind gets
        // the final state from there.
        EXPECT_GT(sharedVersionOf(session), builtVersion);
        cutsim::MillingProgress progress;
        sharedDexels(session, nullptr, &progress);
        EXPECT_TRUE(progress.completed);
    }
}

TEST(MillingWorker, PausingPublishesTheLastChangesOnce)
{
    DexelMillingSession session;
    session.StartCNC(cutsim::test::zigzagProgram(100, 10), kWorkerCell, 1, 100, false, {});
    auto& impl = MillingSessionAccess::impl(session);
    session.SetPaused(false);
    // Some batches have to be milled first, so that the pause finds changes to publish.
    ASSERT_TRUE(eventually([&] { return impl.probe.batches.load() > 5; }));
    // Sleeps counted before the run was unpaused say nothing about this pause.
    const int settledBeforePause = impl.probe.settledPausedSleeps.load();
    session.SetPaused(true);
    // Take and acknowledge whatever comes until the worker sleeps paused with
    // its last changes handed over (it retries while the host holds a delta).
    std::shared_ptr<const cutsim::MillingPreviewDelta> delta;
    ASSERT_TRUE(eventually([&] {
        if (session.TryTakePreviewDelta(delta))
            session.AcknowledgePreviewDelta(delta->version);
        return impl.probe.settledPausedSleeps.load() > settledBeforePause;
    }));
    // Taken after the worker has settled; the wait for three more paused sleeps counts from here.
    const int sleeps = impl.probe.pausedSleeps.load();
    // Once paused, at most the delta of the last changes comes, then none.
    if (session.TryTakePreviewDelta(delta))
        session.AcknowledgePreviewDelta(delta->version);
    cutsim::MillingProgress before;
    std::int32_t version = 0;
    ASSERT_TRUE(session.TryGetProgressOnly(before, version));
    // Three further sleeps show that the worker went round its paused loop again, so the missing
    // delta below is not merely a late one.
    ASSERT_TRUE(eventually([&] { return impl.probe.pausedSleeps.load() >= sleeps + 3; }));
    EXPECT_FALSE(session.TryTakePreviewDelta(delta));
    cutsim::MillingProgress after;
    ASSERT_TRUE(session.TryGetProgressOnly(after, version));
    EXPECT_EQ(after.processedMoves, before.processedMoves);
    // The program has 2 + 100 * 11 = 1102 moves at one a batch. Being short of the total shows
    // that the run was held by the pause and had not simply ended.
    EXPECT_LT(after.processedMoves, after.totalMoves);
    session.SetPaused(false);
    ASSERT_TRUE(eventually([&] {
        if (session.TryTakePreviewDelta(delta)) {
            session.AcknowledgePreviewDelta(delta->version);
            // Only a delta with more moves than at the pause counts as proof that milling went on.
            return delta->progress.processedMoves > before.processedMoves;
        }
        return false;
    }));
    session.Stop();
}

// Each case starts a fresh session, lets its worker enter a very long throttle wait and then
// applies one wake-up. The wait must end through that call, since eventually gives up after 60
// seconds and the throttle lasts 3600.
TEST(MillingWorker, ThrottleWaitsEndEarly)
{
    struct Case
    {
        const char* name;
        std::function<void(DexelMillingSession&)> wake;
    };
    const Case cases[] = {
        {"a new preset",
         [](DexelMillingSession& s) { s.SetSpeedPreset(DexelMillingSession::Speed2x); }},
        {"a pause", [](DexelMillingSession& s) { s.SetPaused(true); }},
        {"a stop", [](DexelMillingSession& s) { s.Stop(); }},
    };
    for (const Case& c : cases) {
        DexelMillingSession session;
        session.StartCNC(cutsim::test::zigzagProgram(100, 10), kWorkerCell, 1, 100, false, {});
        auto& impl = MillingSessionAccess::impl(session);
        // An hour's throttle: only a wake-up ends it within the test.
        impl.tickSleepMs.store(3600000);
        session.SetPaused(false);
        // Seen in the probe, the value shows that the worker has picked up the long throttle.
        // Waking it earlier would prove nothing.
        ASSERT_TRUE(eventually([&] { return impl.probe.throttleMs.load() == 3600000; })) << c.name;
        // Read before the wake-up, so that only a wait left afterwards can raise the count.
        const int left = impl.probe.throttleWaitsLeft.load();
        c.wake(session);
        EXPECT_TRUE(eventually([&] { return impl.probe.throttleWaitsLeft.load() > left; }))
            << c.name;
        // Ends the run for the first two cases; in the stop case it is a second Stop on the same
        // session.
        session.Stop();
    }
}

// Large grids get batches of 32 and fewer threads. With 16 threads, 1200000 dexels leave 8, or 4
// with the camera moving, and 3000000 leave 16 / 3 = 5. The result never drops below one thread: 2
// threads on 3000000 dexels give 1. The camera also cuts threads on a small grid, where 8 become 2
// and the batch stays 1000.
TEST(MillingWorker, BatchSizingFollowsTheGridAndTheCamera)
{
    struct Case
    {
        std::uint64_t dexels;
        int threads;
        bool camera;
        int batch, expectedThreads;
    };
    for (const Case c :
         {Case{999999, 16, false, 1000, 16}, Case{1200000, 16, false, 32, 8},
          Case{1200000, 16, true, 32, 4}, Case{3000000, 16, false, 32, 5},
          Case{3000000, 2, false, 32, 1}, Case{10, 6, true, 1000, 1}, Case{10, 8, true, 1000, 2}}) {
        const cutsim::WorkerBatchPlan plan =
            cutsim::PlanWorkerBatch(1000, 500, c.dexels, c.threads, c.camera);
        EXPECT_EQ(plan.batch, c.batch) << c.dexels;
        EXPECT_EQ(plan.threads, c.expectedThreads) << c.dexels << " " << c.threads;
        // A publication never comes more often than a batch: 1000 moves for the full batch, while
        // batches of 32 keep the requested 500.
        EXPECT_EQ(plan.publishEvery, std::max(500, plan.batch));
    }
}

// The time of the last batch steers the next size. Fast batches double it up to a ceiling, slow
// ones halve it down to one, and times in between keep it within those limits. The ceiling depends
// on the moves per step and the preset: 10 moves at preset 1 give 64, and at an unknown preset 10.
TEST(MillingWorker, MovesPerTickAdaptToTheBatchTime)
{
    struct Case
    {
        int movesPerTick, movesPerStep, preset;
        double ms;
        int expected;
    };
    for (const Case c : {
             Case{10, 10, 1, 5.0, 20},       // fast: doubles
             Case{40, 10, 1, 5.0, 64},       // above half the ceiling: the ceiling
             Case{64, 10, 1, 5.0, 64},       // at the ceiling
             Case{64, 10, 1, 60.0, 32},      // slow: halves
             Case{1, 10, 1, 60.0, 1},        // never below one
             Case{30, 10, 1, 35.0, 30},      // in between: kept
             Case{5000, 100, 4, 35.0, 1200}, // clamped to the ceiling (target 1200)
             Case{0, 10, 2, 35.0, 1},        // not positive: one
             Case{1, 10, 9, 5.0, 2},         // unknown preset: factor 1, ceiling the target
             Case{8, 10, 9, 5.0, 10},
         }) {
        EXPECT_EQ(cutsim::AdaptMovesPerTick(c.movesPerTick, c.movesPerStep, c.preset, c.ms),
                  c.expected)
            << c.movesPerTick << " " << c.preset << " " << c.ms;
    }
}

TEST(MillingWorker, DeltasMergeSpansAndHoldEachDexelOnce)
{
    DexelMillingSession::Impl impl;
    cutsim::CompressData data;
    data.volume = cutsim::CompressVolume(false, 10, 4, 5, 1);
    data.volume.collisionRanges[1].assign(40, cutsim::CollisionRange());
    // The row flag is set along with the range in row 2; the other rows stay marked as having no
    // collision.
    data.volume.collisionRows[1].assign(4, 0);
    data.volume.collisionRows[1][2] = 1;
    data.volume.collisionRanges[1][2 * 10 + 3] = {1.0f, 2.0f};
    // Each dexel carries its own index as zMax, so the values in the delta show which cell they
    // came from.
    for (std::size_t i = 0; i < data.volume.dexels.size(); ++i)
        data.volume.dexels[i].segments[0].zMax = static_cast<float>(i);
    data.totalMoves = 9;
    data.currentMove = 4;
    // First column 10 with end 0 is the empty span of a 10-column row: merging takes the smaller
    // start and the larger end, so any rectangle replaces both.
    impl.dirtyRows.assign(4, {10, 0});
    // Each rectangle gives first and end column, then first and end row, ends excluded. Row 1 gets
    // 2 to 4. Row 2 gets all three and becomes 2 to 8, with the untouched column 5 included.
    cutsim::MergeDirtyRects(impl.dirtyRows, {{2, 4, 1, 3}, {6, 8, 2, 3}, {3, 5, 2, 3}});
    ASSERT_TRUE(cutsim::BuildPreviewDelta(impl, data, false));
    const auto& delta = *impl.pendingDelta;
    ASSERT_EQ(delta.rows.size(), 2u);
    EXPECT_EQ(delta.rows[0].row, 1);
    EXPECT_EQ(delta.rows[0].firstColumn, 2);
    EXPECT_EQ(delta.rows[0].endColumn, 4);
    EXPECT_EQ(delta.rows[1].row, 2);
    EXPECT_EQ(delta.rows[1].firstColumn, 2);
    EXPECT_EQ(delta.rows[1].endColumn, 8);
    EXPECT_EQ(delta.rows[1].offset, 2u);
    ASSERT_EQ(delta.dexels.size(), 8u);
    // Row 1 fills dexels[0..1], so index 2 is row 2, column 2, cell 2 * 10 + 2 = 22. Index 7 is
    // column 7, cell 27.
    EXPECT_EQ(delta.dexels[2].segments[0].zMax, 22.0f);
    EXPECT_EQ(delta.dexels[7].segments[0].zMax, 27.0f);
    EXPECT_FALSE(delta.hasCollisionRanges[0]);
    EXPECT_TRUE(delta.hasCollisionRanges[1]);
    // Ranges are packed in the same order as the dexels and cover all spans, so index 3 is row 2,
    // column 3, the cell set above.
    ASSERT_EQ(delta.collisionRanges[1].size(), 8u);
    EXPECT_EQ(delta.collisionRanges[1][3].zMin, 1.0f);
    EXPECT_EQ(delta.progress.processedMoves, 4);
    EXPECT_FALSE(delta.progress.completed);
    EXPECT_EQ(delta.gridColumns, 10);
    EXPECT_EQ(delta.version, 1);
    // The rows are clean again, and no second delta while one is pending.
    for (const cutsim::ColumnSpan& span : impl.dirtyRows)
        EXPECT_GE(span.firstColumn, span.endColumn);
    // Refused even with the last argument true: the pending delta must not be replaced before the
    // host takes it.
    EXPECT_FALSE(cutsim::BuildPreviewDelta(impl, data, true));
}

TEST(MillingWorker, FinalResultRunsPublishProgressOnlyEveryInterval)
{
    // 101 moves, 10 a batch, progress every 30: after the moves 30, 60, 90
    // and at the end.
    cutsim::CNC cnc = cutsim::test::zigzagProgram(33, 2);
    // The program already has 2 + 33 * 3 = 101 moves; the resize ties the count to the versions
    // expected below.
    cnc.moves.resize(101);
    DexelMillingSession session;
    session.StartCNCFinalResult(cnc, kWorkerCell, 10, 30, false, {});
    std::shared_ptr<const cutsim::MillingPreviewDelta> delta;
    bool tookDelta = false;
    ASSERT_TRUE(eventually([&] {
        // Tried on every poll during the run, so a delta published for a short time would be
        // noticed too.
        tookDelta = tookDelta || session.TryTakePreviewDelta(delta);
        return session.IsFinished();
    }));
    session.Wait();
    EXPECT_FALSE(tookDelta);
    cutsim::MillingProgress progress;
    std::int32_t version = 0;
    ASSERT_TRUE(session.TryGetProgressOnly(progress, version));
    // start, stock, tools ready, four publications, end of run.
    EXPECT_EQ(version, 8);
    EXPECT_TRUE(progress.completed);
    EXPECT_EQ(progress.processedMoves, 101);
}

TEST(MillingWorker, FinalStockRebuildSequence)
{
    // As the desktop program's final-stock rebuild drives it.
    const cutsim::CNC cnc = cutsim::test::zigzagProgram(25, 4);
    DexelMillingSession session;
    // 127 moves fit into one batch of 1000 and stay below the publishing interval, so the
    // completed state comes from the end of the run.
    session.StartCNCFinalResult(cnc, kWorkerCell, 1000, 10000, false, {});
    session.SetSpeedPreset(DexelMillingSession::Unthrottled);
    session.Wait();
    int calls = 0;
    cutsim::MillingProgress progress;
    const std::vector<cutsim::Dexel> dexels = sharedDexels(session, &calls, &progress);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(progress.completed);
    EXPECT_EQ(session.GetLoadState(), DexelMillingSession::Ready);
    EXPECT_TRUE(cutsim::test::sameDexels(dexels, millDirectly(cnc, kWorkerCell).dexels));
}

TEST(MillingWorker, AStopLeavesTheInitialStockShared)
{
    DexelMillingSession session;
    session.StartCNC(cutsim::test::zigzagProgram(100, 10), kWorkerCell, 1, 100, false, {});
    ASSERT_TRUE(eventually([&] { return session.GetLoadState() >= 3; }));
    // Saved before the run is unpaused, while no move has been milled into the stock.
    const std::vector<cutsim::Dexel> initial = sharedDexels(session);
    auto& impl = MillingSessionAccess::impl(session);
    session.SetPaused(false);
    ASSERT_TRUE(eventually([&] { return impl.probe.batches.load() > 3; }));
    session.Stop();
    EXPECT_EQ(session.GetLoadState(), DexelMillingSession::Idle);
    cutsim::MillingProgress progress;
    EXPECT_TRUE(cutsim::test::sameDexels(sharedDexels(session, nullptr, &progress), initial));
    // Completed means here that the run is over, not that all moves were milled.
    EXPECT_TRUE(progress.completed);
    std::shared_ptr<const cutsim::MillingPreviewDelta> delta;
    EXPECT_FALSE(session.TryTakePreviewDelta(delta));

    // A stopped final-result run shows no volume.
    const int batches = impl.probe.batches.load();
    session.StartCNCFinalResult(cutsim::test::zigzagProgram(400, 40), kWorkerCell, 1, 100, false,
                                {});
    ASSERT_TRUE(eventually([&] { return impl.probe.batches.load() > batches + 3; }));
    session.Stop();
    EXPECT_FALSE(session.VisitSharedVolumeWithVersion(
        [](const cutsim::CompressVolume&, const cutsim::MillingProgress&, std::int32_t) {}));
}

// RunWorker is called on a bare Impl in the test's own thread, with a provider that fails in a
// different way each time. No exception may escape it. std::bad_alloc is also a std::exception, so
// it has to be told apart before the general case, which passes on what().
TEST(MillingWorker, RunErrorsBecomeTheLoadError)
{
    struct Case
    {
        const char* name;
        DexelMillingSession::Impl::Provider provider;
        const char* text;
    };
    const Case cases[] = {
        {"no data", [] { return std::shared_ptr<cutsim::CompressData>(); },
         "failed to acquire milling volume data."},
        {"out of memory", []() -> std::shared_ptr<cutsim::CompressData> { throw std::bad_alloc(); },
         "Insufficient memory for the 0.1 mm Dexel stock or preview data."},
        {"a standard error",
         []() -> std::shared_ptr<cutsim::CompressData> { throw std::length_error("too long"); },
         "too long"},
        {"anything else", []() -> std::shared_ptr<cutsim::CompressData> { throw 7; },
         "Unknown preview initialization error."},
    };
    for (const Case& c : cases) {
        DexelMillingSession::Impl impl;
        // Cleared first, so that the check below shows RunWorker itself setting it, on failure as
        // well.
        impl.finished.store(false);
        cutsim::RunWorker(impl, c.provider);
        EXPECT_EQ(impl.loadError, c.text) << c.name;
        EXPECT_EQ(impl.loadState.load(), DexelMillingSession::Failed) << c.name;
        EXPECT_TRUE(impl.finished.load()) << c.name;
        EXPECT_TRUE(impl.workerError) << c.name;
    }
}
