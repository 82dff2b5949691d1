// The rotary V-relief generator over the scene's selection: a region per
// model with 3 x L + 6 progress steps and one preview a stage, the vector
// counter that skips vectors without a boundary, the next run removing the
// last run's previews, the tool diameter of the last finishing cutter, and
// grey previews that carry the rotary angle; the older raster pipeline over
// the scene's selection.
#include "tests/toolpath/heightmap/ReliefRunScene.h"

#include "toolpath/heightmap/RotationVReliefGenerator.h"

#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

namespace {

using relieftest::ReliefRunScene;

// Makes the generator's engine and its list of preview ids public for the checks, and inherits the
// constructors. It adds no behaviour of its own.
class ReadableVRelief : public RotationVReliefGenerator
{
public:
    using RotationVReliefGenerator::fbvh;
    using RotationVReliefGenerator::meshesUuids;
    using RotationVReliefGenerator::RotationVReliefGenerator;
};

// The scene and the progress log come from ReliefRunScene. As a base it is constructed before
// vrelief, so the scene address given to the generator is already valid.
class RotaryVRelief : public ::testing::Test, public ReliefRunScene
{
protected:
    // Runs the main record followed by the further stages and returns the preview ids. The further
    // list is set on each call, so stages from an earlier run do not linger when it is empty.
    // Status starts at -1, so the 0 checked here must have been written by the generator.
    std::vector<std::string> run(const ContourParam& p, std::vector<ContourParam> further = {})
    {
        vrelief.setContourParamList(std::move(further));
        ContourParam main = p;
        int status = -1;
        auto ids = vrelief.generateToScene(main, status, false);
        EXPECT_EQ(status, 0);
        return ids;
    }
    ReadableVRelief vrelief{&scene};
};

TEST_F(RotaryVRelief, EachModelIsARegionOfSixStepsAndOnePreviewAStage)
{
    scene.selectedMeshes = {block(-4, 0), block(4, 0)};
    const auto ids = run(flatRecord(0));
    EXPECT_EQ(progress.stages, (std::vector<std::string>{"1/2", "2/2"}));
    // Without further stages L is 0, which gives 3 x 0 + 6 = 6 steps a region. The step count
    // starts again at 1 for the second region.
    EXPECT_EQ(progress.totals, (std::vector<int>{6, 6}));
    std::vector<int> twice(6);
    std::iota(twice.begin(), twice.end(), 1);
    twice.insert(twice.end(), twice.begin(), twice.end());
    EXPECT_EQ(progress.steps, twice);
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_FALSE(progress.visible.back());
}

// With L = 2 the single region takes 3 x 2 + 6 = 12 steps. The main record and the two further
// ones make a preview each, hence three.
TEST_F(RotaryVRelief, TwoFurtherStagesCountTwelveAndMakeThreePreviews)
{
    scene.selectedMeshes = {block(0, 0)};
    const ContourParam p = flatRecord(0);
    const auto first = run(p, {p, p});
    EXPECT_EQ(progress.totals, (std::vector<int>{12}));
    EXPECT_EQ(progress.steps.back(), 12);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(vrelief.getContourParams().size(), 3u);

    // The next run takes the first run's previews out of the scene.
    const auto second = run(p, {p, p});
    EXPECT_EQ(second.size(), 3u);
    // Old ids must resolve to null while the new ones resolve to meshes, so a run may not reuse
    // the ids of the run before.
    for (const std::string& id : first)
        EXPECT_EQ(scene.getMeshById(id), nullptr);
    for (const std::string& id : second)
        EXPECT_NE(scene.getMeshById(id), nullptr);
}

TEST_F(RotaryVRelief, VectorsWithoutBoundaryAreSkippedAndNotCounted)
{
    Mesh* model = block(0, 0);
    Mesh* tiny = underFrame(heightmaptest::curveMesh({{-0.5f, -0.5f, 0},
                                                      {0.5f, -0.5f, 0},
                                                      {0.5f, 0.5f, 0},
                                                      {-0.5f, 0.5f, 0},
                                                      {-0.5f, -0.5f, 0}}));
    // Three vectors are selected, and the tiny one lies between the two usable squares. The total
    // still counts it, but the running number does not advance over it: the second square is
    // reported as 2/3, where counting the skipped vector would give 3/3.
    scene.selectedMeshes = {model, square(-5, -5), tiny, square(5, 5)};
    run(flatRecord(2));
    EXPECT_EQ(progress.stages, (std::vector<std::string>{"1/3", "2/3"}));
}

TEST_F(RotaryVRelief, ToolDiameterOfTheLastFinishingCutter)
{
    scene.selectedMeshes = {};
    ContourParam p = flatRecord(3); // no region: only the settings
    // The larger cutter comes first and the smaller last, so the result tells the two apart: the
    // last gives 2 x 1.5 = 3, the first would give 6.
    ContourParam big = p;
    big.finishing = true;
    big.toolRadius = 3.0f;
    ContourParam small = p;
    small.finishing = true;
    small.toolRadius = 1.5f;
    run(p, {big, small});
    // The engine is still held after the run, and its diameter is set although no region was cut.
    ASSERT_TRUE(vrelief.fbvh);
    EXPECT_EQ(vrelief.fbvh->toolDiameter, 3.0f);
    EXPECT_TRUE(progress.stages.empty());
}

TEST_F(RotaryVRelief, PreviewsAreGreyAndCarryTheRotaryAngle)
{
    scene.selectedMeshes = {block(0, 0)};
    const auto ids = run(flatRecord(1));
    ASSERT_EQ(ids.size(), 1u);
    Mesh* preview = scene.getMeshById(ids.front());
    ASSERT_NE(preview, nullptr);
    // The rotary data is reached through GCodeGeometry, so the cast yields null, and the test
    // stops, if the preview has any other geometry.
    auto* g = dynamic_cast<GCodeGeometry*>(preview->geometry.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rotary.rotaryAngle, 0.0);
    // The loop accepts either grey for each vertex, so a preview in one tone, or with no colours
    // at all, would pass it. These flags demand that both tones occur.
    bool link = false;
    bool cut = false;
    for (const glm::vec3& c : g->color.data) {
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        EXPECT_TRUE(std::abs(c.r - 0.529412f) < 1e-6f || std::abs(c.r - 0.862745f) < 1e-6f) << c.r;
        link = link || std::abs(c.r - 0.529412f) < 1e-6f;
        cut = cut || std::abs(c.r - 0.862745f) < 1e-6f;
    }
    EXPECT_TRUE(link);
    EXPECT_TRUE(cut);
}

// The older raster pipeline reads the scene's selection and ends in this
// generator's grey previews with the rotary angle, in its own lists.
TEST(RotaryVReliefRaster, RunsOverTheScenesSelectionIntoGreyPreviews)
{
    using Select = std::vector<Mesh*> (*)(ReliefRunScene&);
    // One row of the table. The selection is a function, not a list of meshes, because the meshes
    // must be built in the scene that the loop creates for that row.
    struct Case
    {
        const char* name;
        int boundType;
        Select select;
        // Number of stages after the main one. It fixes the other columns: each total is 3 x
        // further + 6, and the previews are the regions cut times (further + 1), so two models
        // with one further stage give totals of 9 and 2 x 2 = 4 previews.
        std::size_t further;
        std::vector<std::string> stages;
        std::vector<int> totals;
        std::size_t previews;
    };
    const Case cases[] = {
        {"stock with two further cutters",
         1,
         [](ReliefRunScene& s) { return std::vector<Mesh*>{s.block(0, 0)}; },
         2,
         {"1/1"},
         {12},
         3},
        {"each model a region",
         0,
         [](ReliefRunScene& s) {
             return std::vector<Mesh*>{s.block(-4, 0), s.block(4, 0)};
         },
         1,
         {"1/2", "2/2"},
         {9, 9},
         4},
        // Too small for the 2 mm cutter: no boundary, not counted.
        {"vector without boundary",
         2,
         [](ReliefRunScene& s) {
             Mesh* tiny = s.underFrame(heightmaptest::curveMesh({{-0.5f, -0.5f, 0},
                                                                 {0.5f, -0.5f, 0},
                                                                 {0.5f, 0.5f, 0},
                                                                 {-0.5f, 0.5f, 0},
                                                                 {-0.5f, -0.5f, 0}}));
             // The tiny vector stands before the square, so the square is still reported as 1/2:
             // two vectors selected, the first one skipped without using up a number.
             return std::vector<Mesh*>{s.block(0, 0), tiny, s.square(0, 0)};
         },
         0,
         {"1/2"},
         {6},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own scene and log. The scene is declared before the generator, which
        // holds its address, and so is destroyed after it.
        ReliefRunScene s;
        ReadableVRelief vrelief(&s.scene);
        s.scene.selectedMeshes = c.select(s);
        const ContourParam p = ReliefRunScene::flatRecord(c.boundType);
        // Further stages with a smaller ball: each has the previous stage's
        // scallops left to cut.
        ContourParam ball = p;
        ball.toolType = 0;
        ball.toolRadius = 0.75f;
        // With a count of 0 this is an empty list, and the main record runs alone.
        vrelief.setContourParamList(std::vector<ContourParam>(c.further, ball));
        // This entry point returns a status, not ids, so the previews are read from the
        // generator's own list below.
        EXPECT_EQ(vrelief.parseSelected(p), 0);
        EXPECT_EQ(s.progress.stages, c.stages);
        EXPECT_EQ(s.progress.totals, c.totals);
        ASSERT_FALSE(s.progress.steps.empty());
        EXPECT_EQ(s.progress.steps.back(), c.totals.back());
        ASSERT_EQ(vrelief.meshesUuids.size(), c.previews);
        // The records grow with the previews, one for each region and stage: two regions with two
        // stages leave four.
        EXPECT_EQ(vrelief.getContourParams().size(), c.previews);
        for (const std::string& id : vrelief.meshesUuids) {
            Mesh* preview = s.scene.getMeshById(id);
            ASSERT_NE(preview, nullptr);
            auto* g = dynamic_cast<GCodeGeometry*>(preview->geometry.get());
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->rotary.rotaryAngle, 0.0);
            for (const glm::vec3& colour : g->color.data)
                EXPECT_TRUE(std::abs(colour.r - 0.529412f) < 1e-6f ||
                            std::abs(colour.r - 0.862745f) < 1e-6f)
                    << colour.r;
        }
    }

    // Without a scene nothing runs.
    enginetest::ProgressLog quiet;
    // The return value is 0 here too, so only the empty progress log shows that nothing ran.
    ReadableVRelief alone(nullptr);
    EXPECT_EQ(alone.parseSelected(ReliefRunScene::flatRecord(1)), 0);
    EXPECT_TRUE(quiet.stages.empty());
    EXPECT_TRUE(quiet.steps.empty());
}

// The expected x is not zero because it reflects a pi rounded to single precision: the quarter
// turn is then about 4.37e-8 too large, and its cosine is minus that excess. A double-precision pi
// would give about 6e-17, which the tolerance of 1e-20 rejects. The effect on y is only about
// 1e-15, within its tolerance.
TEST(RotaryVReliefPoint, QuarterTurnOfTheUnitPoint)
{
    const Point2D r = rotatePoint2D({1.0, 0.0}, 90.0);
    EXPECT_NEAR(r.x, -4.371139000186241e-08, 1e-20);
    EXPECT_NEAR(r.y, 1.0, 1e-14);
    // Capturing must start before the call, since the function prints its result. The text shows
    // the same point at six significant digits, where y reads as 1.
    testing::internal::CaptureStdout();
    EXPECT_EQ(test(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Rotated point: (-4.37114e-08, 1)\n");
}

} // namespace
