// The process-wide volume slot, and sessions that load a G-code file or
// text through it.
#include "cutsim/VolumeSlot.h"
#include "cutsim/DexelMillingSession.h"
#include "libcutsim/src/MillingSessionImpl.h"
#include "libcutsim/src/SessionData.h"
#include "tests/libcutsim/SessionTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using cutsim::DexelMillingSession;

namespace {

// 20 x 10 x 8 of stock, a 2 mm end mill with 3 mm of flutes plunging 3
// below the stock top (z 5 in the stock frame) and cutting along X.
const char* const kSlotProgram = ";@KSW|STOCK|id=block|length=20|width=10|height=8\n"
                                 ";@KSW|TOOL|number=1|id=a|type=flat end|diameter=2|"
                                 "flutelength=3\n"
                                 "T1\nG0 X2 Y5 Z4\nG1 Z-3\nG1 X18\nG0 Z4\n";

class VolumeSlot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cutsim::CleanGlobalVolumeData();
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override { cutsim::CleanGlobalVolumeData(); }

    std::string writeProgram(const std::string& name, const std::string& text)
    {
        const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Runs to the end and hands out the final volume.
    static cutsim::CompressVolume finalVolume(DexelMillingSession& session)
    {
        session.SetSpeedPreset(DexelMillingSession::Unthrottled);
        session.SetPaused(false);
        std::shared_ptr<const cutsim::MillingPreviewDelta> delta;
        // Acknowledge deltas so that the run is not held up at its end.
        EXPECT_TRUE(cutsim::test::eventually([&] {
            if (session.TryTakePreviewDelta(delta))
                session.AcknowledgePreviewDelta(delta->version);
            return session.IsFinished();
        }));
        session.Wait();
        cutsim::CompressVolume volume;
        session.VisitSharedVolumeWithVersion([&](const cutsim::CompressVolume& v,
                                                 const cutsim::MillingProgress&,
                                                 std::int32_t) { volume = v; });
        return volume;
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(VolumeSlot, GetCleanAndDetach)
{
    cutsim::CompressData* first = cutsim::GetGlobalVolumeData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cutsim::GetGlobalVolumeData(), first);
    EXPECT_EQ(first->volume.nx, 0u);
    EXPECT_EQ(first->volume.cellSize, 0.1f);
    EXPECT_EQ(first->totalMoves, 0);
    EXPECT_FALSE(first->collisionEnabled[0]);
    first->totalMoves = 5;
    cutsim::CleanGlobalVolumeData();
    EXPECT_EQ(cutsim::GetGlobalVolumeData()->totalMoves, 0);

    std::unique_ptr<cutsim::CompressData> taken(cutsim::DetachGlobalVolumeData());
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(cutsim::DetachGlobalVolumeData(), nullptr);
    EXPECT_EQ(cutsim::DetachGlobalVolumeData(), nullptr);
    cutsim::CleanGlobalVolumeData();
}

TEST_F(VolumeSlot, StartLoadsTheFileWithTenthMillimetreCells)
{
    const std::string path = writeProgram("job.nc", kSlotProgram);
    DexelMillingSession session;
    session.Start(path, 0.0f, 10, 100);
    const cutsim::CompressVolume volume = finalVolume(session);
    EXPECT_EQ(session.GetLoadState(), DexelMillingSession::Ready);
    EXPECT_EQ(volume.cellSize, 0.1f);
    EXPECT_EQ(volume.nx, 200u);
    EXPECT_EQ(volume.ny, 100u);
    // Cut down to the tip along the middle, untouched at the sides.
    EXPECT_FLOAT_EQ(volume.dexels[50 * 200 + 100].segments[0].zMax, 5.0f);
    EXPECT_FLOAT_EQ(volume.dexels[5 * 200 + 100].segments[0].zMax, 8.0f);
    // Nothing is left in the slot; a run from a file keeps no stock to
    // restart from.
    EXPECT_EQ(cutsim::DetachGlobalVolumeData(), nullptr);
    EXPECT_FALSE(session.RestartFromCachedStock());

    // A nonzero float only tilts the tool axis: the same cells, another cut.
    DexelMillingSession tilted;
    tilted.Start(path, 0.5f, 10, 100);
    const cutsim::CompressVolume other = finalVolume(tilted);
    EXPECT_EQ(other.cellSize, 0.1f);
    EXPECT_EQ(other.nx, 200u);
    EXPECT_FALSE(cutsim::test::sameDexels(other.dexels, volume.dexels));
}

TEST_F(VolumeSlot, StartContentReadsTheText)
{
    DexelMillingSession session;
    session.StartContent(kSlotProgram, 0.0f, 10, 100, "text.nc");
    const cutsim::CompressVolume volume = finalVolume(session);
    EXPECT_EQ(volume.nx, 200u);
    EXPECT_FLOAT_EQ(volume.dexels[50 * 200 + 100].segments[0].zMax, 5.0f);
}

TEST_F(VolumeSlot, ARecordAlreadyInTheSlotIsMilledInsteadOfThePath)
{
    cutsim::CNC cnc = cutsim::test::zigzagProgram(2);
    cutsim::PrepareLegacySessionData(cnc, false, 0.5f);
    DexelMillingSession session;
    session.Start(dir_.filePath("not-there.nc").toStdString(), 0.0f, 10, 100);
    const cutsim::CompressVolume volume = finalVolume(session);
    EXPECT_EQ(session.GetLoadState(), DexelMillingSession::Ready);
    EXPECT_EQ(volume.cellSize, 0.5f);
    EXPECT_EQ(volume.nx, 60u);
    EXPECT_EQ(cutsim::DetachGlobalVolumeData(), nullptr);
}

TEST_F(VolumeSlot, AMissingFileFailsTheRunEvenWhenOneExistsAFolderUp)
{
    writeProgram("job.nc", kSlotProgram);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("inner"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.filePath("inner")));
    DexelMillingSession session;
    session.Start("job.nc", 0.0f, 10, 100);
    std::string error;
    try {
        session.Wait();
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    QDir::setCurrent(previous);
    EXPECT_EQ(error, "failed to open CNC file: job.nc");
    EXPECT_EQ(session.GetLoadState(), DexelMillingSession::Failed);
    EXPECT_EQ(session.GetLoadError(), "failed to open CNC file: job.nc");
    EXPECT_EQ(cutsim::DetachGlobalVolumeData(), nullptr);
}

TEST_F(VolumeSlot, LoadingFailuresEndTheRunWithTheirText)
{
    // A loader that leaves nothing in the slot gives no data.
    EXPECT_EQ(DexelMillingSession::Impl::AcquireLegacyData([] {}), nullptr);
    // A text without stock and moves has no box.
    DexelMillingSession session;
    session.StartContent("(nothing)\n", 0.0f, 10, 100, "no-stock.nc");
    EXPECT_THROW(session.Wait(), std::invalid_argument);
    EXPECT_EQ(session.GetLoadError(), "Dexel stock bounds or cell size are invalid.");
}
