// The data of one run prepared from a parsed program: the stock box and
// its limits with their messages, the move copy, the stock-ready callback,
// stops, the collision flags and the hand-over into the process slot.
#include "libcutsim/src/SessionData.h"
#include "cutsim/VolumeSlot.h"
#include "tests/libcutsim/SessionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using cutsim::test::MoveSpec;
using cutsim::test::RecordingOpenCl;

namespace {

const char* const kBadBox = "Dexel stock bounds or cell size are invalid.";
const char* const kBadSize = "Dexel stock dimensions must be finite and positive (Z may be zero).";
const char* const kBadGrid = "Dexel stock grid exceeds the supported cell count.";

// The plunge to z = 1 goes 4 deep into stock with its top at 5, but the flutes are only 3 long.
// The shank therefore starts at z = 4, inside the stock, which is what switches collision kind 0
// on.
cutsim::CNC dataProgram()
{
    return cutsim::test::makeProgram({20, 10, 5}, {cutsim::test::flatEndMill(1, 2, 3)},
                                     {{"G0", {2, 2, 10}}, {"G1", {2, 2, 1}}, {"G1", {15, 2, 1}}});
}

std::shared_ptr<cutsim::CompressData> prepare(const cutsim::CNC& cnc, float cell,
                                              const cutsim::StockReadyCallback& onReady = {},
                                              const std::atomic<bool>* stop = nullptr)
{
    // The device declines every batch, so the maps are built on the processor and results do not
    // depend on a graphics card. It is passed by reference and lives only until this function
    // returns.
    RecordingOpenCl device;
    return cutsim::PrepareSessionData(cnc, false, {}, onReady, stop, cell, std::ref(device));
}

// The error text of a preparation that must fail with exception type E.
template <typename E> std::string failureOf(const cutsim::CNC& cnc, float cell)
{
    try {
        prepare(cnc, cell);
    } catch (const E& e) {
        // E is caught first; any other standard exception falls to the next handler and gives a
        // text that cannot equal an expected message, so a wrong type fails the comparison too.
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong kind: ") + e.what();
    }
    return "no error";
}

} // namespace

TEST(SessionData, StockBoxWinsOverALargerToolpathBox)
{
    cutsim::CNC cnc = dataProgram();
    cnc.stockMin = {100, 100, 0};
    cnc.stockMax = {104, 102, 5};
    cnc.toolpathMin = {0, 0, 0};
    cnc.toolpathMax = {50, 50, 9};
    const auto data = prepare(cnc, 0.5f);
    // The box measures 4 by 2, so cells of 0.5 give 8 by 4. The larger toolpath box would give 100
    // by 100.
    EXPECT_EQ(data->volume.nx, 8u);
    EXPECT_EQ(data->volume.ny, 4u);
    // The grid starts at 0 although the stock starts at x = 100: the volume is measured from the
    // corner of the stock.
    EXPECT_EQ(data->volume.minX, 0.0f);
    EXPECT_EQ(data->volume.stockZMax, 5.0f);

    // Without a stock box, the toolpath box.
    cnc.hasStockBounds = false;
    const auto fromToolpath = prepare(cnc, 0.5f);
    EXPECT_EQ(fromToolpath->volume.nx, 100u);
    EXPECT_EQ(fromToolpath->volume.stockZMax, 9.0f);
}

TEST(SessionData, BadBoxesAndCellSizesFailWithTheirMessages)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    cutsim::CNC noBox = dataProgram();
    noBox.hasStockBounds = false;
    noBox.hasToolpathBounds = false;
    EXPECT_EQ(failureOf<std::invalid_argument>(noBox, 0.1f), kBadBox);
    // NaN fails every ordered comparison, so the cell test has to reject it explicitly, along with
    // infinity, zero and negative sizes.
    for (const float cell : {0.0f, -0.1f, inf, nan})
        EXPECT_EQ(failureOf<std::invalid_argument>(dataProgram(), cell), kBadBox) << cell;
    // A tiny cell passes the cell test and makes the grid too large.
    EXPECT_EQ(failureOf<std::length_error>(dataProgram(), 1e-30f), kBadGrid);
    // Here 20 / 1.4e-45 is beyond the range of float. The overflow must still end in the grid
    // message and not in a bad cell count.
    EXPECT_EQ(failureOf<std::length_error>(dataProgram(), std::numeric_limits<float>::denorm_min()),
              kBadGrid);

    struct Box
    {
        const char* name;
        glm::vec3 max;
    };
    for (const Box& box : {Box{"zero width", {0, 10, 5}}, Box{"negative depth", {20, -1, 5}},
                           Box{"negative height", {20, 10, -1}}, Box{"infinite", {inf, 10, 5}},
                           Box{"not a number", {20, nan, 5}}}) {
        cutsim::CNC cnc = dataProgram();
        // The lower corner stays at the origin, so these maxima are the stock dimensions
        // themselves.
        cnc.stockMax = box.max;
        EXPECT_EQ(failureOf<std::invalid_argument>(cnc, 0.1f), kBadSize) << box.name;
    }
    // Called directly, the stock builder reports a missing box as runtime_error, which is a
    // different branch from the invalid_argument that the preparation throws.
    EXPECT_THROW(cutsim::CreateStockVolume(noBox, 0.1f), std::runtime_error);
    try {
        cutsim::CreateStockVolume(noBox, 0.1f);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "cannot create volume because no stock or toolpath bounds are available.");
    }
}

TEST(SessionData, ThinAndFlatStocks)
{
    cutsim::CNC flat = dataProgram();
    flat.stockMax.z = 0.0f;
    // A height of zero is accepted, unlike a negative one, and the stock gets a top of 10 instead
    // of 0.
    EXPECT_EQ(prepare(flat, 0.1f)->volume.stockZMax, 10.0f);

    cutsim::CNC thin = dataProgram();
    thin.stockMax.x = 0.05f;
    // 0.05 / 0.1 is half a cell; the grid still gets one column and not none.
    EXPECT_EQ(prepare(thin, 0.1f)->volume.nx, 1u);
}

// The limit is the largest signed 32-bit value, 2^31 - 1. The check takes the bare count, so the
// test needs no list of that length.
TEST(SessionData, MoveCountLimit)
{
    EXPECT_NO_THROW(cutsim::CheckMoveCount(2147483647u));
    try {
        cutsim::CheckMoveCount(2147483648u);
        FAIL() << "no error";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "G-code move count exceeds the supported range.");
    }
}

TEST(SessionData, MovesAreCopiedRecordForRecord)
{
    cutsim::CNC cnc = dataProgram();
    // MoveSpec cannot set the line number or laser mode, so the fields are changed in the finished
    // program. The last move is used, which also shows that the order is kept.
    cnc.moves[2].a = 12.5f;
    cnc.moves[2].lineNumber = 77;
    cnc.moves[2].laserMode = true;
    cnc.fourAxis = true;
    const auto data = prepare(cnc, 0.5f);
    ASSERT_EQ(data->moves.size(), 3u);
    EXPECT_EQ(data->totalMoves, 3);
    EXPECT_EQ(data->currentMove, 0);
    EXPECT_TRUE(data->fourAxis);
    EXPECT_EQ(data->moves[2].command, "G1");
    EXPECT_EQ(data->moves[2].a, 12.5f);
    EXPECT_EQ(data->moves[2].lineNumber, 77u);
    EXPECT_TRUE(data->moves[2].laserMode);
    EXPECT_EQ(data->moves[2].position, glm::vec3(15, 2, 1));
}

TEST(SessionData, StockReadySeesStockAndMovesBeforeAnyMap)
{
    int calls = 0;
    // A start value the callback would not report, so zero maps seen cannot be confused with a
    // callback that never ran.
    std::size_t mapsSeen = 99;
    const auto onReady = [&](const std::shared_ptr<cutsim::CompressData>& d) {
        ++calls;
        mapsSeen = d->cutterMaps.size();
        EXPECT_EQ(d->moves.size(), 3u);
        EXPECT_FALSE(d->volume.dexels.empty());
    };
    const auto data = prepare(dataProgram(), 0.5f, onReady);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mapsSeen, 0u);
    EXPECT_EQ(data->cutterMaps.count(1), 1u);
    // The shank reaches the stock: enabled, but with a callback the worker
    // sizes the tracking arrays.
    EXPECT_TRUE(data->collisionEnabled[0]);
    EXPECT_TRUE(data->volume.collisionRanges[0].empty());

    // Without a callback the preparation sizes them itself.
    const auto alone = prepare(dataProgram(), 0.5f);
    EXPECT_TRUE(alone->collisionEnabled[0]);
    EXPECT_FALSE(alone->collisionEnabled[1]);
    EXPECT_FALSE(alone->collisionEnabled[2]);
    // One range for each dexel and one flag for each row, for the enabled kind only; disabled
    // kinds take no memory.
    EXPECT_EQ(alone->volume.collisionRanges[0].size(), alone->volume.dexels.size());
    EXPECT_EQ(alone->volume.collisionRows[0].size(), alone->volume.ny);
    EXPECT_TRUE(alone->volume.collisionRanges[1].empty());
}

TEST(SessionData, AStopBeforeTheMapsReturnsStockAndMovesOnly)
{
    // Already set before the call, yet the callback still runs once and the moves are there: the
    // stop takes effect before the maps, not before the stock.
    std::atomic<bool> stop{true};
    int calls = 0;
    const auto data = prepare(
        dataProgram(), 0.5f, [&](const std::shared_ptr<cutsim::CompressData>&) { ++calls; }, &stop);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(data->moves.size(), 3u);
    EXPECT_TRUE(data->cutterMaps.empty());
    for (int k = 0; k < cutsim::kCollisionKindCount; ++k) {
        EXPECT_TRUE(data->collisionMaps[static_cast<std::size_t>(k)].empty());
        EXPECT_FALSE(data->collisionEnabled[static_cast<std::size_t>(k)]);
    }
}

TEST(SessionData, LegacyPreparationFillsTheSlotRecordInPlace)
{
    // The slot belongs to the whole process, so it is emptied first to drop what an earlier test
    // may have left.
    cutsim::CleanGlobalVolumeData();
    cutsim::CompressData* first = cutsim::PrepareLegacySessionData(dataProgram(), false, 0.5f);
    ASSERT_EQ(first, cutsim::GetGlobalVolumeData());
    EXPECT_EQ(first->totalMoves, 3);
    EXPECT_EQ(first->volume.nx, 40u);
    // The tracking arrays travel with the volume; the flags stay the slot's.
    EXPECT_EQ(first->volume.collisionRanges[0].size(), first->volume.dexels.size());
    EXPECT_FALSE(first->collisionEnabled[0]);

    cutsim::CNC other = dataProgram();
    other.moves.pop_back();
    cutsim::CompressData* second = cutsim::PrepareLegacySessionData(other, false, 0.25f);
    // The same record is filled again, so a pointer from an earlier call then shows the new run:
    // 20 / 0.25 = 80 columns and two moves.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->totalMoves, 2);
    EXPECT_EQ(second->volume.nx, 80u);

    // A failing preparation leaves the slot's record as it was.
    cutsim::CNC bad = dataProgram();
    // A width of zero is rejected by the size check. The two moves of the second run must survive,
    // so the slot may only be written once the preparation has succeeded.
    bad.stockMax.x = 0.0f;
    EXPECT_THROW(cutsim::PrepareLegacySessionData(bad, false, 0.5f), std::invalid_argument);
    EXPECT_EQ(cutsim::GetGlobalVolumeData(), first);
    EXPECT_EQ(first->totalMoves, 2);
    cutsim::CleanGlobalVolumeData();
}
