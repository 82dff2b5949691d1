// Sweeping batches of moves into the stock: which moves mill, with which
// maps, along which positions, stops, and results that are the same on one
// thread and on several, whatever the batch size.
#include "libcutsim/src/SweepBatch.h"
#include "cutsim/VolumeSlot.h"
#include "libcutsim/src/SessionData.h"
#include "tests/libcutsim/SessionTestSupport.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <functional>

using cutsim::CompressData;
using cutsim::test::MoveSpec;
using cutsim::test::RecordingOpenCl;

namespace {

// Builds small milling programs in memory, mills them through MillMoveBatch or MillMove and reads
// the dexel grid back. sweepData turns a list of moves into prepared session data; milling then
// advances currentMove and changes the volume, which the other helpers inspect. Equality across
// thread counts and batch sizes is judged against a reference milled on one thread from the same
// moves. Milling uses the session data up, so the runs that are compared each prepare their own.
// Changes to the CNC program go through the callback of sweepData, because they have to be in
// place before the session data is prepared.
constexpr float kSweepCell = 0.25f;
// Index of the shank in the arrays kept per kind of collision, such as collisionEnabled and
// volume.collisionRanges.
constexpr std::size_t kShankKind = 0;

// 30 x 30 x 10 of stock, a 3 mm end mill with 4 mm of flutes: its shank
// touches the stock when the tip is below z 6.
std::shared_ptr<CompressData> sweepData(const std::vector<MoveSpec>& moves, bool fourAxis = false,
                                        const std::function<void(cutsim::CNC&)>& change = {})
{
    cutsim::CNC cnc =
        cutsim::test::makeProgram({30, 30, 10}, {cutsim::test::flatEndMill(1, 3, 4)}, moves);
    cnc.fourAxis = fourAxis;
    // The default callback is an empty std::function, which tests false here; calling it would
    // throw. It runs after fourAxis is set and before the preparation, so whatever it edits is
    // seen by PrepareSessionData.
    if (change)
        change(cnc);
    // std::ref hands over this object itself and not a copy, so it must live until the preparation
    // returns.
    RecordingOpenCl device;
    return cutsim::PrepareSessionData(cnc, false, {}, {}, nullptr, kSweepCell, std::ref(device));
}

// Top of the lowest material segment at a point: where the cutter's tip
// went down to (the flutes are shorter than the stock is high, so material
// may stay above them).
float topAt(const cutsim::CompressVolume& v, float x, float y)
{
    // The casts truncate, so a point belongs to the cell it lies in: x 15 and y 5 at a cell of
    // 0.25 give column 60 and row 20, index 20 * nx + 60. Nothing checks the range, so callers
    // must pass points inside the stock.
    const auto c = static_cast<std::uint64_t>(x / v.cellSize);
    const auto r = static_cast<std::uint64_t>(y / v.cellSize);
    const cutsim::Dexel& d = v.dexels[r * v.nx + c];
    // A dexel cut right through has no segment to read and counts as height 0.
    return d.count == 0 ? 0.0f : d.segments[0].zMax;
}

// Holds when each dexel is still one segment from 0 to the stock's top. The comparison is exact,
// as a cut of any depth has to show.
bool untouched(const cutsim::CompressVolume& v)
{
    for (const cutsim::Dexel& d : v.dexels) {
        if (d.count != 1 || d.segments[0].zMin != 0.0f || d.segments[0].zMax != v.stockZMax)
            return false;
    }
    return true;
}

// A range with zMin above zMax holds no contact, so the presence of entries alone says nothing;
// one entry in proper order is enough.
bool anyCollision(const cutsim::CompressVolume& v, std::size_t kind)
{
    for (const cutsim::CollisionRange& r : v.collisionRanges[kind]) {
        if (r.zMin <= r.zMax)
            return true;
    }
    return false;
}

// Ends only because each successful batch moves currentMove on, so batch has to be at least 1. A
// batch that returns false ends the run at once, with the remaining moves not milled.
bool runAll(CompressData& data, int batch, int threads)
{
    while (data.currentMove < data.totalMoves) {
        if (!cutsim::MillMoveBatch(batch, &data, nullptr, threads, nullptr))
            return false;
    }
    return true;
}

// Same dexels, segment for segment, and the same collision tracking.
::testing::AssertionResult sameVolume(const cutsim::CompressVolume& a,
                                      const cutsim::CompressVolume& b)
{
    // Sizes are compared before elements, here and for the ranges below, so that one index is
    // valid in both volumes.
    if (a.dexels.size() != b.dexels.size())
        return ::testing::AssertionFailure() << "grid sizes differ";
    for (std::size_t i = 0; i < a.dexels.size(); ++i) {
        const cutsim::Dexel& x = a.dexels[i];
        const cutsim::Dexel& y = b.dexels[i];
        // Segments are compared only while the counts agree, and bit-level rounding differences
        // count as failures: the sweep promises equal results, not close ones.
        bool same = x.count == y.count;
        for (int k = 0; same && k < x.count; ++k) {
            same = x.segments[static_cast<std::size_t>(k)].zMin ==
                       y.segments[static_cast<std::size_t>(k)].zMin &&
                   x.segments[static_cast<std::size_t>(k)].zMax ==
                       y.segments[static_cast<std::size_t>(k)].zMax;
        }
        if (!same)
            return ::testing::AssertionFailure() << "dexel " << i << " differs";
    }
    // The collision ranges must match as well, since a team could leave the right stock and still
    // lose or widen a contact.
    for (std::size_t k = 0; k < a.collisionRanges.size(); ++k) {
        if (a.collisionRanges[k].size() != b.collisionRanges[k].size() ||
            a.collisionRows[k] != b.collisionRows[k])
            return ::testing::AssertionFailure()
                   << "collision tracking of kind " << k << " differs";
        for (std::size_t i = 0; i < a.collisionRanges[k].size(); ++i) {
            if (a.collisionRanges[k][i].zMin != b.collisionRanges[k][i].zMin ||
                a.collisionRanges[k][i].zMax != b.collisionRanges[k][i].zMax)
                return ::testing::AssertionFailure() << "collision range " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// A zigzag pocket at two depths, with the shank dipping into the stock.
std::vector<MoveSpec> threeAxisProgram()
{
    // The first rapid waits above the stock at z 12 and the second goes down to z 8, which is the
    // depth of the first pass.
    std::vector<MoveSpec> moves{{"G0", {2, 2, 12}}, {"G0", {2, 2, 8}}};
    for (int pass = 0; pass < 2; ++pass) {
        // With 4 mm of flutes the shank starts at z 12 in the first pass, clear of the stock, and
        // at z 9 in the second, 1 mm below the top at 10.
        const float z = pass == 0 ? 8.0f : 5.0f;
        for (int row = 0; row < 12; ++row) {
            const float y = 2.0f + 2.0f * static_cast<float>(row);
            // Even rows run from x 2 to 28 and odd rows back, so the step to the next row is a
            // short move in y at the same x. Rows lie 2 mm apart, less than the 3 mm cutter, so
            // neighbouring cuts overlap and the order of moves within a dexel matters.
            moves.push_back({"G1", {row % 2 == 0 ? 2.0f : 28.0f, y, z}});
            moves.push_back({"G1", {row % 2 == 0 ? 28.0f : 2.0f, y, z}});
        }
        moves.push_back({"G0", {2, 2, 12}});
    }
    return moves;
}

// Moves at several A angles in a toolpath with A words, then a rotary
// toolpath cut at its end points.
std::vector<MoveSpec> fourAxisProgram()
{
    // The last three values of a move are its tool, its toolpath and its A angle.
    std::vector<MoveSpec> moves{{"G0", {2, 2, 12}, 1, 1, 0}, {"G0", {2, 2, 8}, 1, 1, 0}};
    for (int row = 0; row < 10; ++row) {
        const float y = 3.0f + 2.5f * static_cast<float>(row);
        // The angle cycles through 0, 15 and 30 degrees from row to row, so one batch mixes moves
        // that need different maps.
        const float a = static_cast<float>(row % 3) * 15.0f;
        moves.push_back({"G1", {row % 2 == 0 ? 3.0f : 27.0f, y, 7}, 1, 1, a});
        moves.push_back({"G1", {row % 2 == 0 ? 27.0f : 3.0f, y, 7}, 1, 1, a});
    }
    // Toolpath 2 steps x by 1 mm and A by 12 degrees a move, from 0 up to 348. It becomes rotary
    // only once markRotary has run on the program.
    for (int k = 0; k < 30; ++k)
        moves.push_back({"G1", {static_cast<float>(k), 15, 6}, 1, 2, static_cast<float>(k * 12)});
    return moves;
}

// Passed to sweepData as the change, so the flag is set before the session data is built. It
// assigns every move, which also clears the flag on the other toolpaths.
void markRotary(cutsim::CNC& cnc)
{
    for (cutsim::CNCMove& m : cnc.moves)
        m.rotaryToolpath = m.toolpathNumber == 2;
}

} // namespace

// Each case pairs a program whose moves would cut at z 5 with a reason not to sweep them, and
// names the index the batch must still reach. If skipped moves did not advance currentMove, a loop
// such as runAll would never end.
TEST(SweepBatch, SkippedMovesAdvanceWithoutMilling)
{
    struct Case
    {
        const char* name;
        std::vector<MoveSpec> moves;
        int batch;
        std::int32_t currentMove;
    };
    // A sweep needs a previous move to start from, so move 0 mills nothing, whatever its command.
    // In the second case each move has another tool than the one before it, so four moves pass and
    // none is swept.
    const Case cases[] = {
        {"a batch of one from the start", {{"G0", {5, 5, 12}}, {"G1", {5, 5, 5}}}, 1, 1},
        {"tool changes only",
         {{"G0", {5, 5, 12}, 1}, {"G1", {5, 5, 5}, 2}, {"G1", {25, 5, 5}, 1}, {"G1", {5, 5, 5}, 2}},
         10,
         4},
        {"two toolpaths are never joined",
         {{"G1", {5, 5, 5}, 1, 1}, {"G1", {25, 5, 5}, 1, 2}},
         10,
         2},
        {"not a motion command", {{"G1", {5, 5, 5}}, {"G4", {25, 5, 5}}}, 10, 2},
    };
    for (const Case& c : cases) {
        // The second tool is added for all cases, with number 2 mapped to index 1 behind the tool
        // sweepData makes, so the tool changes lead to a tool that exists.
        const auto data = sweepData(c.moves, false, [](cutsim::CNC& cnc) {
            cnc.tools.push_back(cutsim::test::flatEndMill(2, 3, 4));
            cnc.toolIndex[2] = 1;
        });
        // An empty list after the batch shows that skipped moves report no changed area either.
        std::vector<cutsim::DirtyRect> dirty;
        EXPECT_TRUE(cutsim::MillMoveBatch(c.batch, data.get(), nullptr, 0, &dirty)) << c.name;
        EXPECT_EQ(data->currentMove, c.currentMove) << c.name;
        EXPECT_TRUE(untouched(data->volume)) << c.name;
        EXPECT_TRUE(dirty.empty()) << c.name;
    }
}

// The last rapid runs along x 25 from y 5 to 25 with the tip at z 3, which puts the shank at z 7,
// inside the stock.
TEST(SweepBatch, RapidMovesRecordContactsWithoutCutting)
{
    const auto data =
        sweepData({{"G0", {5, 5, 12}}, {"G0", {5, 5, 3}}, {"G1", {25, 5, 3}}, {"G0", {25, 25, 3}}});
    // Without shank tracking the copy could record no contact, and the check on it would fail for
    // the wrong reason.
    ASSERT_TRUE(data->collisionEnabled[kShankKind]);
    // The copy starts at move 3, so only the last rapid is milled and the stock it meets is still
    // whole. The original keeps its own position and is milled from the start below.
    CompressData rapid = *data;
    rapid.currentMove = 3;
    ASSERT_TRUE(cutsim::MillMoveBatch(1, &rapid, nullptr, 1, nullptr));
    EXPECT_EQ(rapid.currentMove, 4);
    EXPECT_TRUE(untouched(rapid.volume));
    EXPECT_TRUE(anyCollision(rapid.volume, kShankKind));

    // The cut before it removes material down to the tip.
    ASSERT_TRUE(runAll(*data, 100, 1));
    // The point (15, 5) lies on the cut from x 5 to 25; the flutes clear z 3 to 7 there, so the
    // lowest segment ends at 3. The point (15, 15) is under no move and keeps the full 10.
    EXPECT_FLOAT_EQ(topAt(data->volume, 15, 5), 3.0f);
    EXPECT_FLOAT_EQ(topAt(data->volume, 15, 15), 10.0f);
}

// Beam on and burning are set apart, so that a sweep deciding by laserOn alone fails the middle
// case.
TEST(SweepBatch, LaserMovesCutOnlyWhenOnAndNeverCollide)
{
    // Off, on at S0 (which burns nothing), and on at a power above 0: only
    // the move the burn rule burns (CNCMove::burns) cuts.
    struct Case
    {
        bool beamOn;
        bool burns;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        const auto data =
            sweepData({{"G0", {5, 5, 3}}, {"G1", {25, 5, 3}}}, false, [c](cutsim::CNC& cnc) {
                // Only move 1 becomes a laser move; move 0 remains a plain rapid that gives the
                // start point.
                cnc.moves[1].laserMode = true;
                cnc.moves[1].laserOn = c.beamOn;
                cnc.moves[1].burns = c.burns;
            });
        // The maps come from the same moves without the laser.
        const auto maps = sweepData({{"G0", {5, 5, 3}}, {"G1", {25, 5, 3}}});
        // The ranges and rows are taken over together with the collision maps, so the tracking
        // arrays fit the maps used with them.
        data->cutterMaps = maps->cutterMaps;
        data->collisionMaps = maps->collisionMaps;
        data->volume.collisionRanges = maps->volume.collisionRanges;
        data->volume.collisionRows = maps->volume.collisionRows;
        ASSERT_TRUE(runAll(*data, 10, 1));
        // The burning move goes down to its z of 3; the other two cases must leave the top at 10.
        EXPECT_EQ(topAt(data->volume, 15, 5), c.burns ? 3.0f : 10.0f) << c.beamOn << c.burns;
        EXPECT_FALSE(anyCollision(data->volume, kShankKind)) << c.beamOn << c.burns;
    }
}

// At a cell of 0.1 a step is 0.05. A move of 0.04 is shorter than one step and still gets both
// ends, 2 samples; a move of 1.0 takes 20 steps and so 21 samples; a move of no length keeps the
// minimum of 2.
TEST(SweepBatch, SweepsSampleAtHalfACell)
{
    EXPECT_EQ(cutsim::SweepSampleCount({0, 0, 0}, {0.04f, 0, 0}, 0.1f), 2);
    EXPECT_EQ(cutsim::SweepSampleCount({0, 0, 0}, {1.0f, 0, 0}, 0.1f), 21);
    EXPECT_EQ(cutsim::SweepSampleCount({1, 1, 1}, {1, 1, 1}, 0.1f), 2);
}

// The cut lies at the end point (25, 5). Halfway, at (15, 5), a swept move would have left 3, so
// the 10 there shows that nothing was milled on the way.
TEST(SweepBatch, RotaryToolpathMovesCutAtTheirEndOnly)
{
    const auto data = sweepData({{"G0", {5, 5, 3}, 1, 2}, {"G1", {25, 5, 3}, 1, 2}}, true,
                                [](cutsim::CNC& cnc) { markRotary(cnc); });
    ASSERT_TRUE(runAll(*data, 10, 1));
    EXPECT_EQ(topAt(data->volume, 25, 5), 3.0f);
    EXPECT_EQ(topAt(data->volume, 15, 5), 10.0f);
}

TEST(SweepBatch, StraightMovesOfFourAxisProgramsAreSweptOnEveryRoad)
{
    // A long straight move of a toolpath without rotation, in a program
    // with A words, is cut along its length on one thread and on several.
    std::vector<MoveSpec> moves{{"G0", {2, 2, 3}}};
    // Rows are 0.4 mm apart, from y 2 to 25.6, and x alternates between 28 and 2, so each move
    // crosses nearly the whole stock.
    for (int k = 0; k < 60; ++k)
        moves.push_back(
            {"G1", {k % 2 == 0 ? 28.0f : 2.0f, 2.0f + 0.4f * static_cast<float>(k), 3}});
    for (const int threads : {1, 4}) {
        const auto data = sweepData(moves, true);
        cutsim::BatchReport report;
        // One batch of 1000 takes all 61 moves. The final 0 sets no minimum of dexels per thread,
        // so the amount of work cannot keep the batch serial.
        ASSERT_TRUE(cutsim::MillMoveBatch(1000, data.get(), nullptr, threads, nullptr, &report, 0));
        // On one processor no team can form, so the report is checked only where more threads are
        // available.
        if (threads > 1 && omp_get_max_threads() > 1) {
            EXPECT_TRUE(report.parallel);
        }
        // Both probes sit at x 15, far from the ends of the moves: y 2 is the row of k 0 and y 14
        // that of k 30. Cutting at end points only would leave them at 10.
        EXPECT_NEAR(topAt(data->volume, 15, 2.0f), 3.0f, 1e-4f) << threads;
        EXPECT_NEAR(topAt(data->volume, 15, 14.0f), 3.0f, 1e-4f) << threads;
    }
}

// The flag is already set when the batch begins. Starting at 5 and not at 0 tells a position left
// alone from one reset to the start, and the stock must be whole so that the moves can be milled
// again later.
TEST(SweepBatch, AStopLeavesCurrentMoveWhereItWas)
{
    for (const int threads : {1, 4}) {
        const auto data = sweepData(threeAxisProgram());
        data->currentMove = 5;
        std::atomic<bool> stop{true};
        EXPECT_FALSE(cutsim::MillMoveBatch(1000, data.get(), &stop, threads, nullptr));
        EXPECT_EQ(data->currentMove, 5);
        EXPECT_TRUE(untouched(data->volume));
    }
}

TEST(SweepBatch, ResultsDoNotDependOnThreadsOrBatchSize)
{
    struct Program
    {
        const char* name;
        std::vector<MoveSpec> moves;
        bool fourAxis;
    };
    for (const Program& p : {Program{"three axes", threeAxisProgram(), false},
                             Program{"four axes", fourAxisProgram(), true}}) {
        const auto change = [&p](cutsim::CNC& cnc) {
            if (p.fourAxis)
                markRotary(cnc);
        };
        const auto reference = sweepData(p.moves, p.fourAxis, change);
        // Move by move on the serial road.
        while (reference->currentMove < reference->totalMoves)
            cutsim::MillMove(*reference, static_cast<std::size_t>(reference->currentMove++));
        // Two volumes without cuts or contacts would compare equal and prove nothing, so the
        // reference must show both.
        EXPECT_FALSE(untouched(reference->volume)) << p.name;
        EXPECT_TRUE(anyCollision(reference->volume, kShankKind)) << p.name;

        // Gathered over all thread counts and batch sizes, as a batch of one move or a run on one
        // thread need not use a team.
        bool sawParallel = false;
        for (const int threads : {1, 2, 8}) {
            for (const int batch : {1, 7, 1000}) {
                const auto data = sweepData(p.moves, p.fourAxis, change);
                while (data->currentMove < data->totalMoves) {
                    cutsim::BatchReport report;
                    ASSERT_TRUE(cutsim::MillMoveBatch(batch, data.get(), nullptr, threads, nullptr,
                                                      &report, 0));
                    sawParallel = sawParallel || report.parallel;
                }
                EXPECT_TRUE(sameVolume(data->volume, reference->volume))
                    << p.name << ", " << threads << " threads, batches of " << batch;
            }
        }
        if (omp_get_max_threads() > 1) {
            EXPECT_TRUE(sawParallel) << p.name;
        }
    }
}

// Diagonals across the whole stock, each footprint the stock's width: a
// batch wide enough for eight threads.
std::vector<MoveSpec> diagonalsProgram(float zHigh, float zLow, bool plunges)
{
    // Depth falls evenly from zHigh at k 0 to zLow at k 79. The shift cycles through seven values
    // from 0 to 2.22, so successive diagonals do not retrace each other, and x and y stay between
    // 1 and 29, inside the stock.
    std::vector<MoveSpec> moves{{"G0", {1, 1, 12}}};
    for (int k = 0; k < 80; ++k) {
        const float z = zHigh + (zLow - zHigh) * static_cast<float>(k) / 79.0f;
        const float shift = 0.37f * static_cast<float>(k % 7);
        // Every sixth k first goes to a point near the middle at full depth, which cuts deep
        // before the later passes arrive.
        if (plunges && k % 6 == 0)
            moves.push_back({"G1", {15.0f + shift, 15.0f - shift, zLow}});
        if (k % 2 == 0)
            moves.push_back({"G1", {29.0f - shift, 29.0f, z}});
        else
            moves.push_back({"G1", {1.0f + shift, 1.0f, z}});
        moves.push_back({"G1", {k % 2 == 0 ? 1.0f : 29.0f, 15.0f + shift, z}});
    }
    return moves;
}

TEST(SweepBatch, WideBatchesGiveTheSameStockOnAnyTeam)
{
    // A whole batch at once on the serial road, on two threads and on
    // eight: splits at mid depth, the shank's collisions below z 6.
    struct Job
    {
        const char* name;
        std::vector<MoveSpec> moves;
    };
    // The three jobs differ in shank contact. From 9.5 to 7 the shank stays at z 11 or higher;
    // from 9 to 4 the tip passes below 6 from k 48 on, at about 5.96; the plunges to z 3 bring the
    // shank to z 7 from the first one on.
    for (const Job& job : {Job{"above the shank", diagonalsProgram(9.5f, 7.0f, false)},
                           Job{"down to the shank", diagonalsProgram(9.0f, 4.0f, false)},
                           Job{"with plunges", diagonalsProgram(8.5f, 3.0f, true)}}) {
        const auto reference = sweepData(job.moves);
        cutsim::BatchReport serial;
        ASSERT_TRUE(cutsim::MillMoveBatch(1000, reference.get(), nullptr, 1, nullptr, &serial));
        EXPECT_FALSE(serial.parallel) << job.name;
        EXPECT_FALSE(untouched(reference->volume)) << job.name;
        for (const int threads : {2, 8}) {
            const auto data = sweepData(job.moves);
            cutsim::BatchReport report;
            ASSERT_TRUE(
                cutsim::MillMoveBatch(1000, data.get(), nullptr, threads, nullptr, &report, 0));
            // A machine with fewer threads may give a smaller team, so the team size is checked
            // only where it can be reached; the stock must match either way.
            if (omp_get_max_threads() >= threads) {
                EXPECT_EQ(report.threads, threads) << job.name;
            }
            EXPECT_TRUE(sameVolume(data->volume, reference->volume))
                << job.name << ", " << threads << " threads";
        }
    }
}

TEST(SweepBatch, ATeamIsWokenOnlyForTheWorkOfTwoThreads)
{
    // The same wide batch by the dexels each thread is worth: more than
    // half its footprints' dexels keeps it on one thread; a share it holds
    // many times over, or no share (the cap alone), wakes the team.
    if (omp_get_max_threads() < 2) {
        GTEST_SKIP() << "one processor";
    }
    const std::vector<MoveSpec> moves = diagonalsProgram(9.5f, 7.0f, false);
    struct Case
    {
        std::uint64_t dexelsPerThread;
        bool parallel;
    };
    const auto reference = sweepData(moves);
    cutsim::BatchReport serial;
    ASSERT_TRUE(cutsim::MillMoveBatch(1000, reference.get(), nullptr, 1, nullptr, &serial));
    const auto probe = sweepData(moves);
    // Sums the footprints move by move, so a dexel under several moves counts several times. Move
    // 0 has no start point and is left out. Ends are exclusive, and a footprint without columns
    // still counts one dexel per row.
    std::uint64_t dexels = 0;
    for (std::size_t i = 1; i < probe->moves.size(); ++i) {
        cutsim::MoveFootprint fp;
        if (cutsim::BuildMoveFootprint(*probe, i, fp)) {
            dexels += static_cast<std::uint64_t>(fp.endRow - fp.firstRow) *
                      static_cast<std::uint64_t>(std::max(fp.endColumn - fp.firstColumn, 1));
        }
    }
    // Keeps dexels / 64 at 1 or more, as 0 is a case of its own.
    ASSERT_GT(dexels, 64u);
    // With 1000 dexels the first case asks 501 per thread, so two threads would need 1002 and the
    // batch stays serial. The last case depends on the measured sum: 65536 each means 131072 for
    // two. That literal has to be kept in step with kFootprintDexelsPerThread.
    for (const Case c : {Case{dexels / 2 + 1, false}, Case{dexels / 64, true}, Case{0, true},
                         Case{cutsim::kFootprintDexelsPerThread, dexels >= 2 * 65536}}) {
        const auto data = sweepData(moves);
        cutsim::BatchReport report;
        ASSERT_TRUE(cutsim::MillMoveBatch(1000, data.get(), nullptr, 2, nullptr, &report,
                                          c.dexelsPerThread));
        EXPECT_EQ(report.parallel, c.parallel) << c.dexelsPerThread << " of " << dexels;
        EXPECT_TRUE(sameVolume(data->volume, reference->volume)) << c.dexelsPerThread;
    }
}

TEST(SweepBatch, DirtyRectanglesCoverEveryChangedDexel)
{
    const auto data = sweepData(threeAxisProgram());
    // A full copy taken before milling, since the batch changes the volume in place.
    const cutsim::CompressVolume before = data->volume;
    std::vector<cutsim::DirtyRect> dirty;
    ASSERT_TRUE(cutsim::MillMoveBatch(1000, data.get(), nullptr, 0, &dirty));
    const cutsim::CompressVolume& after = data->volume;
    for (std::uint64_t r = 0; r < after.ny; ++r) {
        for (std::uint64_t c = 0; c < after.nx; ++c) {
            const std::size_t i = r * after.nx + c;
            // The count alone is not enough: the first pass lowers a top from 10 to 8 and the
            // second to 5, while the dexel keeps one segment.
            const bool changed =
                after.dexels[i].count != before.dexels[i].count ||
                after.dexels[i].segments[0].zMax != before.dexels[i].segments[0].zMax;
            if (!changed)
                continue;
            // Rectangles include their first row and column and exclude their end. Only missing
            // cover fails; a rectangle larger than the change passes.
            const bool covered = std::any_of(dirty.begin(), dirty.end(), [&](const auto& d) {
                return static_cast<std::int64_t>(c) >= d.firstColumn &&
                       static_cast<std::int64_t>(c) < d.endColumn &&
                       static_cast<std::int64_t>(r) >= d.firstRow &&
                       static_cast<std::int64_t>(r) < d.endRow;
            });
            ASSERT_TRUE(covered) << "column " << c << ", row " << r;
        }
    }
}

// The slot is shared by the whole process, so it is emptied first, to drop what another test left,
// and again at the end. With no moves in it the batch succeeds and currentMove stays 0.
TEST(SweepBatch, NullDataMeansTheSlotRecord)
{
    cutsim::CleanGlobalVolumeData();
    EXPECT_TRUE(cutsim::MillMoveBatch(10, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(cutsim::GetGlobalVolumeData()->currentMove, 0);
    cutsim::CleanGlobalVolumeData();
}
