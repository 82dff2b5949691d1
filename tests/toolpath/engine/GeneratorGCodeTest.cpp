// The generator's G-code lines and their file, the time estimate of a pass
// list, and the laser objects built from the result holder.
#include "tests/support/EngineScene.h"
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/GCodeObjects.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/TimeEstimate.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using enginetest::vertex;
constexpr int32_t kRapid = PathVertex::kRapid;
constexpr int32_t kCut = PathVertex::kCut;

// Binary mode keeps line ends untranslated, so the checks compare exact bytes. A file that cannot
// be opened also reads as "", which is why the tests check the result of saveGCode as well.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Start Z 10 and safe Z 15 are fixed here because the expected times depend on them: an approach
// first climbs 5 at the rapid speed. The speeds are passed on unchecked, so zero, negative,
// infinite and NaN values reach the estimate.
ContourParam feeds(double feed, double plunge, double rapid)
{
    ContourParam p;
    p.feedRate = static_cast<float>(feed);
    p.plungeFeedRate = static_cast<float>(plunge);
    p.maxFeedRate = rapid;
    p.startZ = 10.0f;
    p.safeZ = 15.0f;
    return p;
}

TEST(GeneratorLineWriter, SavesTheLinesAndRefusesAMissingFolder)
{
    brenwick::test::EngineScene world;
    PathGenerator generator(&world.scene);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("gcode_debug.txt").toStdString();

    // No result holder: nothing to hand out, an empty file.
    EXPECT_TRUE(generator.getGCode().empty());
    EXPECT_TRUE(generator.saveGCode(path));
    EXPECT_EQ(readFile(path), "");

    generator.pathHelper = std::make_shared<PathHelper>();
    generator.pathHelper->gcodeLines = {"G0 X0 Y0 Z5", "G1 X10 Y0 Z-1"};
    EXPECT_EQ(generator.getGCode(), generator.pathHelper->gcodeLines);
    EXPECT_TRUE(generator.saveGCode(path));
    // Each line gets a newline, the last one included.
    EXPECT_EQ(readFile(path), "G0 X0 Y0 Z5\nG1 X10 Y0 Z-1\n");

    // A folder that does not exist: false, and nothing is created.
    const std::string missing = dir.filePath("no-such-folder/gcode_debug.txt").toStdString();
    EXPECT_FALSE(generator.saveGCode(missing));
    EXPECT_FALSE(std::ifstream(missing).good());

    // The empty list saves an empty file over the old one.
    generator.pathHelper->gcodeLines.clear();
    EXPECT_TRUE(generator.saveGCode(path));
    EXPECT_EQ(readFile(path), "");
}

TEST(TimeEstimate, TimesCutsPlungesAndTravels)
{
    struct Case
    {
        const char* what;
        std::vector<PathVertex> path;
        ContourParam param;
        double seconds;
    };
    // Speeds are per minute and times in seconds, so these values make the sums easy: a cut takes
    // 1 s per unit (60 / 60), a plunge 2 s per unit (60 / 30) and a rapid 0.1 s per unit (60 /
    // 600).
    const ContourParam base = feeds(60.0, 30.0, 600.0);
    ContourParam startPosition = base;
    // With the start position enabled, the travel from (0, -60) to the first vertex at (0, 0)
    // counts too: 60 units at 600 add 6 s.
    startPosition.enableStartPosition = true;
    startPosition.startX = 0.0f;
    startPosition.startY = -60.0f;
    // The approach is charged only when the path opens with a rapid vertex; paths that open with a
    // cut start their time at that vertex. A vertex's kind describes the move that arrives at it,
    // so a lone vertex costs nothing.
    const std::vector<Case> cases = {
        {"one vertex", {vertex(0, 0, 0, kCut)}, base, 0.0},
        {"two cuts 60 apart at feed 60",
         {vertex(0, 0, -1, kCut), vertex(60, 0, -1, kCut)},
         base,
         60.0},
        // Approach: start Z 10 to safe Z 15 at 600 (0.5 s), down 11 to -1 at
        // 30 (22 s); the first move (60) and the last cut (30) at feed 60.
        {"approach then a cut",
         {vertex(0, 0, -1, kRapid), vertex(60, 0, -1, kCut), vertex(60, 30, -1, kCut)},
         base,
         0.5 + 22.0 + 90.0},
        {"approach from the start position",
         {vertex(0, 0, -1, kRapid), vertex(60, 0, -1, kCut)},
         startPosition,
         6.0 + 0.5 + 22.0 + 60.0},
        // A step down between cuts runs at the plunge feed.
        {"step down",
         {vertex(0, 0, -1, kCut), vertex(60, 0, -1, kCut), vertex(60, 0, -2, kCut),
          vertex(0, 0, -2, kCut)},
         base,
         60.0 + 2.0 + 60.0},
        // A rapid elsewhere: lift 11 and plunge 11 around a 60 travel.
        {"lift, travel, plunge",
         {vertex(0, 0, -1, kCut), vertex(60, 0, -1, kCut), vertex(60, 60, -1, kRapid),
          vertex(0, 60, -1, kCut)},
         base,
         60.0 + 1.1 + 6.0 + 22.0 + 60.0},
    };
    // The label is printed on failure, since the loop runs every case through the same check.
    for (const Case& c : cases)
        EXPECT_NEAR(OffsetEngine::estimateProcessingTime(c.path, c.param), c.seconds, 1e-9)
            << c.what;
}

TEST(TimeEstimate, SpeedsThatAreNotPositiveAddNoTime)
{
    // At the normal speeds this path takes 171.6 s: approach 22.5, cut 60, lift 1.1, travel 6,
    // plunge 22, cut 60.
    const std::vector<PathVertex> path = {vertex(0, 0, -1, kRapid), vertex(60, 0, -1, kCut),
                                          vertex(60, 60, -1, kRapid), vertex(0, 60, -1, kCut)};
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Dividing by each of these would go wrong in its own way: zero gives an infinite time, a
    // negative speed subtracts from the total, and NaN spreads through the whole sum.
    for (double bad : {0.0, -60.0, inf, nan}) {
        // One speed is spoiled at a time, so the terms that use the other two must survive.
        const double noFeed = OffsetEngine::estimateProcessingTime(path, feeds(bad, 30, 600));
        const double noPlunge = OffsetEngine::estimateProcessingTime(path, feeds(60, bad, 600));
        const double noRapid = OffsetEngine::estimateProcessingTime(path, feeds(60, 30, bad));
        for (double t : {noFeed, noPlunge, noRapid}) {
            EXPECT_TRUE(std::isfinite(t)) << bad;
            EXPECT_GE(t, 0.0) << bad;
        }
        // The other terms still count: the plunges alone at 30.
        EXPECT_NEAR(noFeed, 0.5 + 22.0 + 1.1 + 6.0 + 22.0, 1e-9) << bad;
    }
    brenwick::test::EngineScene world;
    PathGenerator generator(&world.scene);
    // A tolerance of zero demands the very same number from the generator's method as from the
    // engine function, not merely a close one.
    EXPECT_NEAR(generator.getEstimatedProcessingTimeFromPathvertex(path, feeds(60, 30, 600)),
                OffsetEngine::estimateProcessingTime(path, feeds(60, 30, 600)), 0.0);
}

TEST(GeneratorLineWriter, LaserObjectsFollowTheVertices)
{
    brenwick::test::EngineScene world;
    PathGenerator generator(&world.scene);
    // Null is returned both without a result holder and, as checked next, with a holder that has
    // no vertices, so callers must test the pointer before use.
    EXPECT_EQ(generator.getGcodeHelper(), nullptr);
    generator.pathHelper = std::make_shared<PathHelper>();
    EXPECT_EQ(generator.getGcodeHelper(), nullptr);
    // Only the kCut vertex turns the laser on; the rapid and the ramp both become laser-off moves.
    // The depth of -1 is dropped and each object is written at Z0.
    generator.pathHelper->vertices = {vertex(1, 2, -1, kRapid), vertex(3, 2, -1, kCut),
                                      vertex(3, 4, -1, PathVertex::kRamp)};
    const std::unique_ptr<GCodeHelper> helper = generator.getGcodeHelper();
    // Stops the test here on null, as the next check dereferences the pointer.
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->toString(),
              "M05 S0\nG0 X1 Y2 Z0\nM03 S1\nG1 X3 Y2 Z0\nM05 S0\nG0 X3 Y4 Z0\n");
}

} // namespace
