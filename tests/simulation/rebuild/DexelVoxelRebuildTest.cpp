// Builds of the final stock through libcutsim's milling session: the surface
// of a milled pocket, the output record, the failures with their text, a
// stock milled away completely, and file reads of exactly the path named.
#include "tests/libcutsim/SessionTestSupport.h"
#include "tests/simulation/rebuild/RebuildTestSupport.h"
#include "tests/support/TestPaths.h"

#include "simulation/rebuild/DexelVoxelRebuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Options shared by most tests here, with only the cell size changed. At 0.25 a side of 30 gives
// 120 cells, the count the pocket test expects.
cutsim::DexelVoxelRebuilderOptions coarse()
{
    cutsim::DexelVoxelRebuilderOptions options;
    options.cellSize = 0.25f;
    return options;
}

std::string fixture(const char* name)
{
    return std::string(brenwick::test::testDataDir()) + "/simulation/" + name;
}

// Binary mode keeps the carriage returns of a CRLF file. A file that cannot be opened yields an
// empty string and no error, so the caller has to check for that.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The state required both after Reset and after a failed build: no map, mesh or voxel grid left
// over from earlier. It leaves lastError unchecked, because a failed build has text there.
void expectEmpty(const cutsim::DexelVoxelRebuilder& rebuilder)
{
    EXPECT_FALSE(rebuilder.HasResult());
    EXPECT_EQ(rebuilder.GetDexelMap().nx, 0u);
    EXPECT_TRUE(rebuilder.GetDexelMap().dexels.empty());
    EXPECT_TRUE(rebuilder.GetSurfaceMesh().vertices.empty());
    EXPECT_TRUE(rebuilder.GetSurfaceMesh().triangles.empty());
    EXPECT_TRUE(rebuilder.GetVoxelGrid().Empty());
}

} // namespace

TEST(DexelVoxelRebuild, AMilledPocketBecomesAClosedSurfaceAndAnOutputRecord)
{
    cutsim::DexelVoxelRebuilder rebuilder;
    cutsim::DexelVoxelRebuildOutput output;
    // The timing lines go to standard output, so they are captured to be searched. The capture is
    // ended before the first assertion, because a failed ASSERT leaves the test at once and would
    // leave the capture open for later tests.
    testing::internal::CaptureStdout();
    const bool built = rebuilder.BuildFromCNC(cutsim::test::zigzagProgram(10, 4), output, coarse());
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(built) << rebuilder.lastError();
    EXPECT_TRUE(rebuilder.lastError().empty());
    EXPECT_TRUE(rebuilder.HasResult());
    for (const char* line : {"StartCNCFinalResult time: ", "VisitSharedVolumeWithVersion time: ",
                             "BuildSurfaceMesh time: "})
        EXPECT_NE(printed.find(line), std::string::npos) << line;

    const cutsim::DexelMap& map = rebuilder.GetDexelMap();
    EXPECT_EQ(map.nx, 120u);
    EXPECT_EQ(map.ny, 120u);
    // Summed from the columns, independently of the mesh, and then used as the reference for the
    // volume the mesh encloses. The limits are the full block, 30 x 30 x 10 = 9000, and half of
    // it.
    const double material = cutsim::test::materialVolume(map);
    // The pocket took material out of the 30 x 30 x 10 block.
    EXPECT_LT(material, 9000.0);
    EXPECT_GT(material, 4500.0);
    EXPECT_NEAR(cutsim::test::enclosedVolume(rebuilder.GetSurfaceMesh()), material,
                material * 1e-5);

    // The output record must hold the same mesh and columns as the rebuilder itself. The voxel
    // grid and voxel data stay empty even though the build succeeds.
    EXPECT_TRUE(output.success);
    EXPECT_EQ(output.surfaceMesh.vertices, rebuilder.GetSurfaceMesh().vertices);
    EXPECT_TRUE(cutsim::test::sameDexels(output.dexelMap.dexels, map.dexels));
    EXPECT_TRUE(output.voxelGrid.Empty());
    EXPECT_TRUE(output.voxelData.empty());
    EXPECT_TRUE(rebuilder.GetVoxelData().empty());

    rebuilder.Reset();
    expectEmpty(rebuilder);
}

// Runs each failure on a rebuilder that already holds a good result and on an output already
// filled in, so that anything the failed build does not clear shows up.
TEST(DexelVoxelRebuild, FailuresReturnFalseWithTheirTextAndADefaultOutput)
{
    cutsim::DexelVoxelRebuilderOptions zeroCell = coarse();
    zeroCell.cellSize = 0.0f;
    cutsim::DexelVoxelRebuilderOptions negativeCell = coarse();
    negativeCell.cellSize = -1.0f;
    // Kept in a variable because the expected error text repeats the path exactly as it was
    // passed.
    const std::string missing = QDir::tempPath().toStdString() + "/brenwick-no-such-job.nc";
    struct Case
    {
        const char* why;
        // Hides which of the three entry points a case uses: a program, G-code text or a file. The
        // lambdas capture the options and the path by reference, so those must outlive the loop
        // below.
        std::function<bool(cutsim::DexelVoxelRebuilder&, cutsim::DexelVoxelRebuildOutput&)> build;
        std::string error;
        bool printsTiming;
    };
    const Case cases[] = {
        {"a cell size of 0",
         [&](auto& r, auto& o) {
             return r.BuildFromCNC(cutsim::test::zigzagProgram(4), o, zeroCell);
         },
         "Dexel stock bounds or cell size are invalid.", false},
        {"a negative cell size",
         [&](auto& r, auto& o) {
             return r.BuildFromCNC(cutsim::test::zigzagProgram(4), o, negativeCell);
         },
         "Dexel stock bounds or cell size are invalid.", false},
        {"empty G-code text", [&](auto& r, auto& o) { return r.BuildFromGCode("", o, coarse()); },
         "Dexel stock bounds or cell size are invalid.", false},
        {"a file that is not there",
         [&](auto& r, auto& o) { return r.BuildFromFile(missing, o, coarse()); },
         "failed to open CNC file: " + missing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        cutsim::DexelVoxelRebuilder rebuilder;
        // A result from before is replaced by the failure.
        ASSERT_TRUE(rebuilder.BuildFromCNC(cutsim::test::zigzagProgram(4), coarse()));
        cutsim::DexelVoxelRebuildOutput output;
        // Values that a default output does not have; the checks after the build fail if either of
        // them survives.
        output.success = true;
        output.voxelData = {1, 2, 3};
        // Started only after the successful build above, whose own timing lines would otherwise be
        // found in the text.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.build(rebuilder, output));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rebuilder.lastError(), c.error);
        // All four cases expect no timing line, so each of them has to fail before the first one
        // is printed.
        EXPECT_EQ(printed.find("time: ") != std::string::npos, c.printsTiming) << printed;
        expectEmpty(rebuilder);
        EXPECT_FALSE(output.success);
        EXPECT_TRUE(output.voxelData.empty());
        EXPECT_TRUE(output.dexelMap.dexels.empty());
        EXPECT_TRUE(output.surfaceMesh.vertices.empty());
    }
}

TEST(DexelVoxelRebuild, AStockMilledAwayBuildsWithoutASurface)
{
    // A 20 mm end mill plunging through a 4 x 4 x 2 block.
    const cutsim::CNC program =
        cutsim::test::makeProgram({4, 4, 2}, {cutsim::test::flatEndMill(1, 20, 30)},
                                  {{"G0", {2, 2, 10}}, {"G1", {2, 2, -5}}, {"G1", {2.5f, 2, -5}}});
    cutsim::DexelVoxelRebuilder rebuilder;
    cutsim::DexelVoxelRebuildOutput output;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(rebuilder.BuildFromCNC(program, output, coarse())) << rebuilder.lastError();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(output.success);
    EXPECT_EQ(cutsim::test::materialVolume(rebuilder.GetDexelMap()), 0.0);
    EXPECT_TRUE(rebuilder.GetSurfaceMesh().vertices.empty());
    // A build can succeed and still have no result: the return value and output.success are true,
    // while HasResult is false when the stock is gone. Callers cannot take one for the other.
    EXPECT_FALSE(rebuilder.HasResult());
}

TEST(DexelVoxelRebuild, StepCountsBelowOneAreSentAsOne)
{
    // One zero and one negative value cover both kinds of count below one. The test sees only that
    // the build finishes with a result, not the counts that were sent.
    cutsim::DexelVoxelRebuilderOptions options = coarse();
    options.movesPerStep = 0;
    options.publishInterval = -7;
    cutsim::DexelVoxelRebuilder rebuilder;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(rebuilder.BuildFromCNC(cutsim::test::zigzagProgram(3), options))
        << rebuilder.lastError();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(rebuilder.HasResult());
}

TEST(DexelVoxelRebuild, AFileIsReadFromThePathNamedOnly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir("inner"));
    const std::string text = readText(fixture("handwritten-crlf.nc"));
    ASSERT_FALSE(text.empty());
    {
        // The inner block closes the stream, so the whole text is on disk before the rebuilder
        // opens the file.
        std::ofstream out(folder.filePath("job.nc").toStdString(), std::ios::binary);
        out << text;
    }
    // The current directory belongs to the whole process. It is put back before any check on the
    // builds, so a failed ASSERT cannot leave later tests inside a folder that is deleted when
    // this test ends.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.filePath("inner")));
    cutsim::DexelVoxelRebuilder rebuilder;
    testing::internal::CaptureStdout();
    // "job.nc" opens from the parent folder only: it is not read from there.
    const bool relative = rebuilder.BuildFromFile("job.nc", coarse());
    // Copied now because the next build replaces the error text.
    const std::string relativeError = rebuilder.lastError();
    const bool parent = rebuilder.BuildFromFile("../job.nc", coarse());
    testing::internal::GetCapturedStdout();
    QDir::setCurrent(previous);
    EXPECT_FALSE(relative);
    EXPECT_EQ(relativeError, "failed to open CNC file: job.nc");
    ASSERT_TRUE(parent) << rebuilder.lastError();

    // The text form with the default reader flags mills the same stock.
    const cutsim::DexelMap fromFile = rebuilder.GetDexelMap();
    // The map from the file was copied above, since this build overwrites the one in the
    // rebuilder. Equal columns show that reading the CRLF text from disk and passing it directly
    // lead to the same stock.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(rebuilder.BuildFromGCode(text, coarse())) << rebuilder.lastError();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(cutsim::test::sameDexels(rebuilder.GetDexelMap().dexels, fromFile.dexels));
}
