// Which tools, parts and whole-degree angles a program needs maps for, and
// how they are built: batches per tool and part, the processor in tilt
// mode, the thread's build context, and stops.
#include "libcutsim/src/MapPlanning.h"
#include "libcutsim/src/SessionData.h"
#include "tests/libcutsim/SessionTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using cutsim::CollisionKind;
using cutsim::CompressVolume;
using cutsim::test::MoveSpec;
using cutsim::test::RecordingOpenCl;

namespace {

// A cell of 0.5 is exact in binary, so whole-cell lengths such as 17 * 0.5 = 8.5 compare without
// rounding error.
constexpr float kPlanCell = 0.5f;
// These three index the per-kind arrays, both the scan's candidates and the built maps.collision.
// The casts are needed because an enum class does not convert to an array index by itself.
constexpr int kShankIdx = static_cast<int>(CollisionKind::Shank);
constexpr int kCollarIdx = static_cast<int>(CollisionKind::StopCollar);
constexpr int kSpindleIdx = static_cast<int>(CollisionKind::Spindle);

// 40 x 40 x 20 of stock; a 4 mm end mill with 5 mm of flutes, whose shank
// reaches the stock when the tip is at z 12.
cutsim::CNC planProgram(const std::vector<MoveSpec>& moves)
{
    return cutsim::test::makeProgram({40, 40, 20}, {cutsim::test::flatEndMill(1, 4, 5)}, moves);
}

// What one scan finds. Both tables are looked up by tool number; candidates has one table per
// collision kind, and inside a tool the entries are keyed by whole degree.
struct PlanResult
{
    cutsim::CutAngleTable cut;
    cutsim::CollisionCandidateTable candidates;
};

// Runs the scan alone, without building maps, so tests can look at the chosen angles. It uses
// EXPECT rather than ASSERT because gtest's ASSERT macros return without a value and so do not
// compile in a function that returns a result.
PlanResult scanOf(const cutsim::CNC& cnc, const cutsim::ToolProfileMap& profiles = {})
{
    // The stock is sampled with the same cell size that is handed to the scan, as in buildMaps.
    const CompressVolume stock = cutsim::CreateStockVolume(cnc, kPlanCell);
    PlanResult result;
    EXPECT_TRUE(cutsim::ScanToolAngles(cnc, false, profiles, stock, nullptr, kPlanCell, result.cut,
                                       result.candidates));
    return result;
}

// Runs the scan and the map building in one call. The result is false when a stop cut the work
// short; a program that needs no maps still gives true.
bool buildMaps(const cutsim::CNC& cnc, cutsim::PreparedToolMaps& maps, RecordingOpenCl& device,
               bool tilt = false, const cutsim::ToolProfileMap& profiles = {},
               const std::atomic<bool>* stop = nullptr)
{
    const CompressVolume stock = cutsim::CreateStockVolume(cnc, kPlanCell);
    // std::ref keeps the calls landing in the caller's device. If the builder were copied into a
    // callable, the copy would do the recording and device.calls would stay empty.
    return cutsim::PlanAndBuildToolMaps(cnc, tilt, profiles, stock, stop, kPlanCell, maps,
                                        std::ref(device));
}

// A stop collar from 8 to 12 above the tip and a spindle from 12 to 30.
cutsim::ToolProfileMap collarAndSpindle()
{
    // The first number of a pair is the height above the tip. The collar therefore meets the
    // spindle at 12, and its start at 8 also limits how far up the shank is taken to reach. The
    // profile belongs to tool 1, the one tool planProgram puts in the table.
    cutsim::ToolAssemblyProfile profile;
    profile.stopCollar = {{8, 4}, {12, 4}};
    profile.spindle = {{12, 10}, {30, 10}};
    return {{1, profile}};
}

} // namespace

// Neither 0 nor -3 is in the tool table, and the same moves with the unknown tool 321 throw in
// LaserMovesAreNeverCollisionScanned. Success here means that such numbers are skipped before any
// lookup.
TEST(MapPlanning, ToolNumbersZeroOrBelowGiveNoMap)
{
    for (const int tool : {0, -3}) {
        const cutsim::CNC cnc = planProgram(
            {{"G0", {5, 5, 30}, tool}, {"G1", {5, 5, 12}, tool}, {"G1", {30, 5, 12}, tool}});
        cutsim::PreparedToolMaps maps;
        RecordingOpenCl device;
        ASSERT_TRUE(buildMaps(cnc, maps, device, false, collarAndSpindle()));
        EXPECT_TRUE(maps.cutter.empty()) << tool;
        for (const auto& set : maps.collision)
            EXPECT_TRUE(set.empty()) << tool;
        EXPECT_TRUE(device.calls.empty()) << tool;
    }
}

TEST(MapPlanning, WhichMovesGiveCutterAngles)
{
    // One edit of a common three-move program, and whether tool 1 should still get a cutter angle
    // after it.
    struct Case
    {
        const char* name;
        std::function<void(cutsim::CNC&)> change;
        bool cuts;
    };
    const Case cases[] = {
        {"a plain cut", [](cutsim::CNC&) {}, true},
        {"rapid moves only", [](cutsim::CNC& c) { c.moves[2].command = "G0"; }, false},
        {"laser off",
         [](cutsim::CNC& c) {
             c.moves[2].laserMode = true;
             c.moves[2].laserOn = false;
         },
         false},
        // The beam on burns only at a power above 0 (CNCMove::burns, which
        // the reader sets by the one burn rule).
        {"laser on at S0",
         [](cutsim::CNC& c) {
             c.moves[2].laserMode = true;
             c.moves[2].laserOn = true;
             c.moves[2].burns = false;
         },
         false},
        {"laser on",
         [](cutsim::CNC& c) {
             c.moves[2].laserMode = true;
             c.moves[2].laserOn = true;
             c.moves[2].burns = true;
         },
         true},
        {"previous move of another toolpath", [](cutsim::CNC& c) { c.moves[2].toolpathNumber = 2; },
         false},
        {"previous move of another tool", [](cutsim::CNC& c) { c.moves[1].toolNumber = 2; }, false},
        {"rotary flag changes", [](cutsim::CNC& c) { c.moves[2].rotaryToolpath = true; }, false},
    };
    for (const Case& c : cases) {
        // Just the last move is a G1, so the result hangs on moves[2] and on how it compares with
        // moves[1], the move it starts from.
        cutsim::CNC cnc =
            planProgram({{"G0", {5, 5, 30}}, {"G0", {5, 5, 12}}, {"G1", {30, 5, 12}}});
        // Tool 2 is put in the table for the case that gives moves[1] another tool. toolIndex maps
        // a tool number to its position in tools, so number 2 goes to position 1, behind tool 1.
        cnc.tools.push_back(cutsim::test::flatEndMill(2, 4, 5));
        cnc.toolIndex[2] = 1;
        c.change(cnc);
        const PlanResult plan = scanOf(cnc);
        // A tool without cutting moves has no entry at all, so the presence of the key is the
        // answer.
        EXPECT_EQ(plan.cut.count(1) == 1, c.cuts) << c.name;
    }
}

// Rapid moves do not cut, but a holder can still run into the stock during them. With the tip at
// 12 and the stock top at 20, the tool is 8 deep; its flutes cover 5, so the shank from 5 to 8 is
// inside the stock.
TEST(MapPlanning, RapidOnlyToolGetsCollisionMapsButNoCutterMap)
{
    const cutsim::CNC cnc =
        planProgram({{"G0", {5, 5, 30}}, {"G0", {5, 5, 12}}, {"G0", {30, 5, 12}}});
    cutsim::PreparedToolMaps maps;
    RecordingOpenCl device;
    ASSERT_TRUE(buildMaps(cnc, maps, device, false, collarAndSpindle()));
    EXPECT_TRUE(maps.cutter.empty());
    EXPECT_EQ(maps.collision[kShankIdx].count(1), 1u);
    EXPECT_EQ(maps.collision[kCollarIdx].count(1), 1u);
    // The spindle gets a map although its lower end is at 12 + 12 = 24, above the stock top of 20.
    EXPECT_EQ(maps.collision[kSpindleIdx].count(1), 1u);
}

// Runs one program twice, first as laser moves and then as milling moves. The second half proves
// that the first would have failed had its moves been scanned for collisions.
TEST(MapPlanning, LaserMovesAreNeverCollisionScanned)
{
    // Tool 321 is in no table: only a collision-scanned move asks for it.
    cutsim::CNC cnc =
        planProgram({{"G0", {5, 5, 30}, 321}, {"G1", {5, 5, 12}, 321}, {"G1", {30, 5, 12}, 321}});
    for (cutsim::CNCMove& m : cnc.moves)
        m.laserMode = m.laserOn = m.burns = true;
    PlanResult plan;
    EXPECT_NO_THROW(plan = scanOf(cnc));
    // Cutter angles are filed under the tool number without asking the tool table, so even the
    // unknown tool gets an entry.
    EXPECT_EQ(plan.cut.count(321), 1u);
    for (const auto& table : plan.candidates)
        EXPECT_TRUE(table.empty());

    // The same moves without the laser fail, and so does the preparation.
    for (cutsim::CNCMove& m : cnc.moves)
        m.laserMode = m.laserOn = m.burns = false;
    const CompressVolume stock = cutsim::CreateStockVolume(cnc, kPlanCell);
    cutsim::CutAngleTable cut;
    cutsim::CollisionCandidateTable candidates;
    // Caught by hand, because EXPECT_THROW checks the type but not the text.
    try {
        cutsim::ScanToolAngles(cnc, false, {}, stock, nullptr, kPlanCell, cut, candidates);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "tool number not found.");
    }
}

// The cuts at 45.3 and 44.8 both round to key 45, so they share one map, and 90 gets its own. The
// map is built at 45.3, the angle met first. With fourAxis set it is built at the whole degree
// instead, 45.0.
TEST(MapPlanning, CutterMapsAreBuiltOncePerKeyAtTheFirstAngle)
{
    for (const bool aWords : {false, true}) {
        cutsim::CNC cnc = planProgram({{"G0", {5, 5, 30}, 1, 1, 45.3f},
                                       {"G1", {5, 5, 12}, 1, 1, 45.3f},
                                       {"G1", {30, 5, 12}, 1, 1, 44.8f},
                                       {"G1", {30, 30, 12}, 1, 1, 90.0f}});
        cnc.fourAxis = aWords;
        cutsim::PreparedToolMaps maps;
        RecordingOpenCl device;
        ASSERT_TRUE(buildMaps(cnc, maps, device));
        ASSERT_EQ(maps.cutter.count(1), 1u);
        std::vector<int> keys;
        for (const auto& [key, tool] : maps.cutter.at(1))
            keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<int>{45, 90}));
        ASSERT_FALSE(device.calls.empty());
        // The cutter's batch comes before those of the collision parts, so it is the first call.
        // It carries both angles at once, not one call per angle.
        const RecordingOpenCl::Call& cutter = device.calls.front();
        EXPECT_EQ(cutter.partName, "cutting_tool");
        // The vectors are compared exactly: 45.3f has to reach the device as it was written in the
        // move.
        const std::vector<float> expected =
            aWords ? std::vector<float>{45.0f, 90.0f} : std::vector<float>{45.3f, 90.0f};
        EXPECT_EQ(cutter.angles, expected) << aWords;
    }
}

// 30.2 rounds down and 29.9 rounds up, so both angles compete for key 30. The first and last angle
// differ, which shows which one each part kept.
TEST(MapPlanning, CollisionCandidatesKeepTheirRuleAngles)
{
    // Stop-collar and spindle entries keep the last angle of a key, the
    // shank its first angle and its largest reach.
    const cutsim::CNC cnc = planProgram({{"G0", {5, 5, 30}, 1, 1, 30.2f},
                                         {"G0", {5, 5, 12}, 1, 1, 30.2f},
                                         {"G0", {20, 5, 10}, 1, 1, 29.9f}});
    const PlanResult plan = scanOf(cnc, collarAndSpindle());
    ASSERT_EQ(plan.candidates[kCollarIdx].at(1).size(), 1u);
    EXPECT_FLOAT_EQ(plan.candidates[kCollarIdx].at(1).at(30).angle, 29.9f);
    EXPECT_FLOAT_EQ(plan.candidates[kSpindleIdx].at(1).at(30).angle, 29.9f);
    // The two moves reach 20 - 12 = 8 and 20 - 10 = 10 into the stock. Without the collar the
    // deeper one would ask for more shank than the 8 expected below.
    const cutsim::CollisionCandidate& shank = plan.candidates[kShankIdx].at(1).at(30);
    EXPECT_FLOAT_EQ(shank.angle, 30.2f);
    // The shank ends where the collar begins (8 above the tip).
    EXPECT_FLOAT_EQ(shank.reach, 8.0f);
}

TEST(MapPlanning, ShankLengthsAreWholeCells)
{
    // Lengths round up: 12.34 / 0.1 is 123.4 and gives 124, while 0.3 of a cell still gives 1. An
    // exact multiple such as 2.0 / 0.5 = 4 gains no extra cell.
    EXPECT_EQ(cutsim::ShankLengthCells(12.34f, 0.1f), 124);
    EXPECT_EQ(cutsim::ShankLengthCells(0.03f, 0.1f), 1);
    EXPECT_EQ(cutsim::ShankLengthCells(2.0f, 0.5f), 4);

    // Tip at z 12 in 20 of stock: the reach is 8 plus a cell, 17 cells.
    const cutsim::CNC cnc =
        planProgram({{"G0", {5, 5, 30}}, {"G0", {5, 5, 12}}, {"G0", {30, 5, 12}}});
    cutsim::PreparedToolMaps maps;
    RecordingOpenCl device;
    ASSERT_TRUE(buildMaps(cnc, maps, device));
    // Rapid moves give no cutter batch and there is no profile for collar or spindle, which leaves
    // the shank's call alone.
    ASSERT_EQ(device.calls.size(), 1u);
    EXPECT_EQ(device.calls[0].partName, "shank");
    EXPECT_EQ(device.calls[0].toolNumber, 1);
    // The reach is 8 + 0.5 = 8.5, which is 17 cells of 0.5. The device sees this length through
    // the build context.
    EXPECT_FLOAT_EQ(device.calls[0].length, 17 * kPlanCell);
    const cutsim::Tool& shank = maps.collision[kShankIdx].at(1).at(0);
    EXPECT_NEAR(shank.zMax, 17 * kPlanCell, kPlanCell);
    // The shank starts where the 5 mm of flutes end. The map is sampled in cells, hence the
    // tolerance of one cell.
    EXPECT_NEAR(shank.zMin, 5.0f, kPlanCell);
}

TEST(MapPlanning, BuildContextIsSetPerPartAndRestored)
{
    const cutsim::CNC cnc =
        planProgram({{"G0", {5, 5, 30}}, {"G1", {5, 5, 12}}, {"G1", {30, 5, 12}}});
    // Tool 99 is in no table and no part is called "host", so a context left behind by a build
    // cannot be mistaken for the restored one.
    cutsim::currentOpenClCacheContext = {99, "host", 1.5f};
    cutsim::PreparedToolMaps maps;
    RecordingOpenCl device;
    ASSERT_TRUE(buildMaps(cnc, maps, device, false, collarAndSpindle()));
    std::vector<std::string> parts;
    for (const RecordingOpenCl::Call& call : device.calls) {
        parts.push_back(call.partName);
        EXPECT_EQ(call.toolNumber, 1);
        // The shank is the part whose length depends on the reach. The others must report 0, not
        // the 1.5 of the surrounding context, so the length is set anew for them too.
        if (call.partName != "shank") {
            EXPECT_EQ(call.length, 0.0f);
        }
    }
    // The order is part of the check: cutter first, then shank, stop collar and spindle.
    EXPECT_EQ(parts, (std::vector<std::string>{"cutting_tool", "shank", "stop_collar", "spindle"}));
    EXPECT_EQ(cutsim::currentOpenClCacheContext.toolNumber, 99);
    EXPECT_STREQ(cutsim::currentOpenClCacheContext.partName, "host");

    // An error of a builder passes through and leaves the context restored.
    const auto throwing = [](const std::vector<float>&, const std::vector<float>&, int, float,
                             const std::vector<float>&, std::vector<cutsim::DexelMap>&,
                             cutsim::OpenCLBatchStats&, bool, const std::atomic<bool>*) -> bool {
        throw std::invalid_argument("bad profile");
    };
    const CompressVolume stock = cutsim::CreateStockVolume(cnc, kPlanCell);
    // The cutter's batch is the first to call the builder, so the error leaves while that part's
    // context is set. The checks below need it put back during unwinding, not just on a normal
    // return.
    EXPECT_THROW(
        cutsim::PlanAndBuildToolMaps(cnc, false, {}, stock, nullptr, kPlanCell, maps, throwing),
        std::invalid_argument);
    EXPECT_EQ(cutsim::currentOpenClCacheContext.toolNumber, 99);
    EXPECT_STREQ(cutsim::currentOpenClCacheContext.partName, "host");
    EXPECT_EQ(cutsim::currentOpenClCacheContext.length, 1.5f);
    // The context outlives this test, so it is cleared for tests that run later on the same
    // thread.
    cutsim::currentOpenClCacheContext = {};
}

TEST(MapPlanning, TiltAxisModeBuildsOnTheProcessorOnly)
{
    const cutsim::CNC cnc = planProgram({{"G0", {5, 5, 30}, 1, 1, 10.0f},
                                         {"G1", {5, 5, 12}, 1, 1, 10.0f},
                                         {"G1", {30, 5, 12}, 1, 1, 20.0f}});
    cutsim::PreparedToolMaps maps;
    RecordingOpenCl device;
    ASSERT_TRUE(buildMaps(cnc, maps, device, true, collarAndSpindle()));
    // The device is not asked at all, rather than asked and then ignored.
    EXPECT_TRUE(device.calls.empty());
    // One cutter map for 10 degrees and one for 20; leaving out the device does not reduce what is
    // built.
    EXPECT_EQ(maps.cutter.at(1).size(), 2u);
    EXPECT_FALSE(maps.collision[kShankIdx].empty());
}

TEST(MapPlanning, DeviceMapsAreCompletedWithTheirHeightRange)
{
    const cutsim::CNC cnc =
        planProgram({{"G0", {5, 5, 30}}, {"G1", {5, 5, 12}}, {"G1", {30, 5, 12}}});
    // This device hands back a finished map of a single dexel with one segment from 1 to 3. The
    // test leaves the map's height range unset, so the values checked below must be worked out
    // from the segments after the call.
    RecordingOpenCl device;
    device.answer = true;
    device.deviceMap.nx = device.deviceMap.ny = 1;
    device.deviceMap.cellSize = kPlanCell;
    device.deviceMap.dexels.resize(1);
    device.deviceMap.dexels[0].count = 1;
    device.deviceMap.dexels[0].segments[0] = {1.0f, 3.0f};
    cutsim::PreparedToolMaps maps;
    ASSERT_TRUE(buildMaps(cnc, maps, device));
    const cutsim::Tool& cutter = maps.cutter.at(1).at(0);
    EXPECT_TRUE(cutter.map.zRangeValid);
    EXPECT_EQ(cutter.map.zMin, 1.0f);
    // The range is needed twice, in the map itself and in the tool that holds it.
    EXPECT_EQ(cutter.zMin, 1.0f);
    EXPECT_EQ(cutter.zMax, 3.0f);
}

TEST(MapPlanning, StopAbandonsTheMapStage)
{
    const cutsim::CNC cnc =
        planProgram({{"G0", {5, 5, 30}}, {"G1", {5, 5, 12}}, {"G1", {30, 5, 12}}});
    // Before the scan, and during the first batch.
    std::atomic<bool> stopBefore{true};
    cutsim::PreparedToolMaps maps;
    RecordingOpenCl idle;
    EXPECT_FALSE(buildMaps(cnc, maps, idle, false, collarAndSpindle(), &stopBefore));
    EXPECT_TRUE(idle.calls.empty());

    std::atomic<bool> stopDuring{false};
    RecordingOpenCl device;
    // The recording device raises the flag from inside its own call, so the stop arrives while a
    // batch is under way and not between two of them.
    device.stopOnCall = &stopDuring;
    EXPECT_FALSE(buildMaps(cnc, maps, device, false, collarAndSpindle(), &stopDuring));
    // One call means that the remaining parts were not started: an undisturbed run of this program
    // makes four.
    EXPECT_EQ(device.calls.size(), 1u);
    // The caller gets no partial set, not even the cutter maps whose batch was running.
    EXPECT_TRUE(maps.cutter.empty());
    for (const auto& set : maps.collision)
        EXPECT_TRUE(set.empty());
}

// The shank needs no profile, as its range follows from the tool's flutes and the reach into the
// stock. Collar and spindle are described by the profile alone.
TEST(MapPlanning, WithoutProfilesOnlyCutterAndShankMaps)
{
    const cutsim::CNC cnc =
        planProgram({{"G0", {5, 5, 30}}, {"G1", {5, 5, 12}}, {"G1", {30, 5, 12}}});
    cutsim::PreparedToolMaps maps;
    RecordingOpenCl device;
    ASSERT_TRUE(buildMaps(cnc, maps, device));
    EXPECT_EQ(maps.cutter.count(1), 1u);
    EXPECT_EQ(maps.collision[kShankIdx].count(1), 1u);
    EXPECT_TRUE(maps.collision[kCollarIdx].empty());
    EXPECT_TRUE(maps.collision[kSpindleIdx].empty());
}
