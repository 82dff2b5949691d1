// The plate job exported by the program and milled through the libcutsim
// shared library (public headers only), as the final-stock rebuild mills
// it; and the example program's STL of it.
#include "tests/libcutsim/CutsimStlCheck.h"
#include "tests/support/TestPaths.h"
#include "tests/workspace/PlateJobExport.h"

#include <cutsim/CNC.h>
#include <cutsim/DexelMillingSession.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr float kMillCell = 0.25f;

// Top of the material in the cell under (x, y), 0 when it holds none.
float materialTop(const cutsim::CompressVolume& v, float x, float y)
{
    const auto c = static_cast<std::size_t>(x / v.cellSize);
    const auto r = static_cast<std::size_t>(y / v.cellSize);
    const cutsim::Dexel& d = v.dexels[r * v.nx + c];
    return d.count == 0 ? 0.0f : d.segments[static_cast<std::size_t>(d.count - 1)].zMax;
}

} // namespace

TEST(CutsimJobMill, PlateJobMilledThroughTheSharedLibrary)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("plate.nc");
    ASSERT_NO_FATAL_FAILURE(brenwick::test::exportPlateJob(file));
    const cutsim::CNC program(file.toStdString(), false, false, false);

    cutsim::DexelMillingSession session;
    session.StartCNCFinalResult(program, kMillCell, 1000, 10000, false, {});
    session.SetSpeedPreset(cutsim::DexelMillingSession::Unthrottled);
    session.Wait();
    int visits = 0;
    ASSERT_TRUE(session.VisitSharedVolumeWithVersion([&](const cutsim::CompressVolume& v,
                                                         const cutsim::MillingProgress& progress,
                                                         std::int32_t) {
        ++visits;
        EXPECT_TRUE(progress.completed);
        ASSERT_EQ(v.nx, 800u);
        ASSERT_EQ(v.ny, 600u);
        EXPECT_EQ(v.stockZMax, 10.0f);
        // Wherever a cutting move ends inside the stock, the material
        // is gone down to the tool's tip.
        int inside = 0;
        for (const cutsim::CNCMove& move : program.moves) {
            const glm::vec3 p = move.position;
            if (move.command == "G0" || p.x < 0.5f || p.y < 0.5f || p.x > 199.5f || p.y > 149.5f ||
                p.z >= 10.0f)
                continue;
            ++inside;
            EXPECT_LE(materialTop(v, p.x, p.y), p.z + 0.01f)
                << "line " << move.lineNumber << " at " << p.x << " " << p.y;
        }
        EXPECT_GT(inside, 10);
        // The pocket is 4 deep in the hole (radius 20 about 100, 75).
        EXPECT_NEAR(materialTop(v, 100.0f, 75.0f), 6.0f, 0.01f);
        EXPECT_NEAR(materialTop(v, 112.0f, 75.0f), 6.0f, 0.01f);
        // The stock top is untouched away from the toolpaths: on the
        // plate between the hole and the outline.
        for (const glm::vec2 at : {glm::vec2(50, 40), glm::vec2(150, 110), glm::vec2(126, 75),
                                   glm::vec2(5, 5), glm::vec2(195, 145)})
            EXPECT_EQ(materialTop(v, at.x, at.y), 10.0f) << at.x << " " << at.y;
    }));
    EXPECT_EQ(visits, 1);
}

TEST(CutsimExample, PlateJobGivesAClosedStockSurface)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("plate.nc");
    ASSERT_NO_FATAL_FAILURE(brenwick::test::exportPlateJob(file));
    cutsim::test::expectClosedStockStl(brenwick::test::cutsimFinalStockPath(), file.toStdString(),
                                       folder.filePath("plate.stl").toStdString());
}
