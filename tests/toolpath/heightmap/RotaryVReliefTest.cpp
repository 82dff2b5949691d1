// The rotary V-relief generator over the scene's selection: a region per
// model with 3 x L + 6 progress steps and one preview a stage, the vector
// counter that skips vectors without a boundary, the next run removing the
// last run's previews, the tool diameter of the last finishing cutter, and
// grey previews that carry the rotary angle.
#include "ReliefRunScene.h"

#include "RotationVReliefGenerator.h"

#include "Fbvh.h"
#include "GCodeGeometry.h"
#include "Mesh.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

namespace {

using relieftest::ReliefRunScene;

class ReadableVRelief : public RotationVReliefGenerator
{
public:
    using RotationVReliefGenerator::fbvh;
    using RotationVReliefGenerator::meshesUuids;
    using RotationVReliefGenerator::RotationVReliefGenerator;
};

class RotaryVRelief : public ::testing::Test, public ReliefRunScene
{
protected:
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
    EXPECT_EQ(progress.totals, (std::vector<int>{6, 6}));
    std::vector<int> twice(6);
    std::iota(twice.begin(), twice.end(), 1);
    twice.insert(twice.end(), twice.begin(), twice.end());
    EXPECT_EQ(progress.steps, twice);
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_FALSE(progress.visible.back());
}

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
    scene.selectedMeshes = {model, square(-5, -5), tiny, square(5, 5)};
    run(flatRecord(2));
    EXPECT_EQ(progress.stages, (std::vector<std::string>{"1/3", "2/3"}));
}

TEST_F(RotaryVRelief, ToolDiameterOfTheLastFinishingCutter)
{
    scene.selectedMeshes = {};
    ContourParam p = flatRecord(3); // no region: only the settings
    ContourParam big = p;
    big.finishing = true;
    big.toolRadius = 3.0f;
    ContourParam small = p;
    small.finishing = true;
    small.toolRadius = 1.5f;
    run(p, {big, small});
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
    auto* g = dynamic_cast<GCodeGeometry*>(preview->geometry);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rotary.rotaryAngle, 0.0);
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

TEST(RotaryVReliefPoint, QuarterTurnOfTheUnitPoint)
{
    const Point2D r = rotatePoint2D({1.0, 0.0}, 90.0);
    EXPECT_NEAR(r.x, -4.371139000186241e-08, 1e-20);
    EXPECT_NEAR(r.y, 1.0, 1e-14);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Rotated point: (-4.37114e-08, 1)\n");
}

} // namespace
