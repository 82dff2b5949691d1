// The pipelines as a whole: 3D contour depths from the model, the drill and
// chamfer pipeline's layer plan, chamfer offsets and the drill order.
#include "scene/MeshHelper.h"
#include "tests/toolpath/engine/MeshFixtures.h"
#include "tests/toolpath/engine/PipelineScene.h"
#include "toolpath/engine/GroupOrdering.h"

#include "scene/Sigs.h"
#include "scene/services/MeshDepths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Pipeline2D : ::testing::Test, enginetest::PipelineScene
{
    std::set<double> cutHeights() const
    {
        std::set<double> heights;
        for (const PathVertex& v : generator.pathHelper->vertices)
            if (v.moveKind != PathVertex::kRapid)
                heights.insert(std::round(v.z * 1e4) / 1e4);
        return heights;
    }
    // A model of the triangles under the work frame.
    Mesh* placed(const meshfixture::Corners& corners)
    {
        Mesh* model = meshfixture::triangleMesh(corners);
        world.scene.addToCoordinate(model);
        model->updateBoundingBox();
        return model;
    }
    // Smallest x of the cuts at one height.
    double leftmostCut() const
    {
        double x = 1e9;
        for (const PathVertex& v : generator.pathHelper->vertices)
            if (v.moveKind != PathVertex::kRapid)
                x = std::min(x, v.x);
        return x;
    }
};

TEST_F(Pipeline2D, ThreeDContourEndsBelowTheModelsLowestPoint)
{
    Mesh* low = meshfixture::lineMesh(meshfixture::square(0, 0, 20), -4.0f);
    world.scene.add(low);
    generator.selectedMeshes = {low};
    ContourParam p;
    p.contourType = 1;
    p.toolRadius = 1.0f;
    p.stepDown = 1.5f;
    p.chamferEndDepth = 0.5f; // the end offset below the model
    EXPECT_EQ(generator.parseSelected_YK(p, true), 0);
    ASSERT_EQ(generator.generatedParams.size(), 1u);
    EXPECT_FLOAT_EQ(generator.generatedParams.front().endDepth, 4.5f);
    EXPECT_NEAR(*cutHeights().begin(), -4.5, 1e-4);

    // A model standing above the end offset is skipped.
    generator.generatedParams.clear();
    Mesh* high = meshfixture::lineMesh(meshfixture::square(0, 0, 20), 2.0f);
    world.scene.add(high);
    generator.selectedMeshes = {high};
    EXPECT_EQ(generator.parseSelected_YK(p, true), 0);
    EXPECT_TRUE(generator.generatedParams.empty());
}

using ThroughProfileDepth = Pipeline2D;

// A contour around whole models runs to their lowest point plus the end
// offset, wherever their projected outline lies (a pocket's floor, a top
// face), and stops at the stock's bottom unless the offset takes it on.
TEST_F(ThroughProfileDepth, TheModelsFootPlusTheOffsetWithinTheStock)
{
    struct Case
    {
        const char* name;
        float outline; // the outline's height
        float models;  // the models' lowest point; NaN: none given
        float bottom;  // the stock's bottom depth; infinity: none
        float offset;  // the end offset
        float end;     // the end depth cut to
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const float open = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"the outline is the model", -4.0f, none, open, 0.5f, 4.5f},
        {"an outline at a pocket's floor of a 20 mm plate", -5.0f, -20.0f, 20.0f, 0.0f, 20.0f},
        {"an outline on a gear's top face", -1.0f, -9.0f, 10.0f, 0.5f, 9.5f},
        {"a model taller than its stock", -1.5f, -11.5f, 10.0f, 0.0f, 10.0f},
        {"a typed offset passes the bottom", -1.5f, -11.5f, 10.0f, 1.0f, 11.0f},
        {"models above the outline change nothing", -6.0f, -2.0f, 10.0f, 0.0f, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        generator.generatedParams.clear();
        if (generator.pathHelper)
            generator.pathHelper->vertices.clear();
        Mesh* outline = meshfixture::lineMesh(meshfixture::square(0, 0, 20), c.outline);
        world.scene.add(outline);
        generator.selectedMeshes = {outline};
        ContourParam p;
        p.contourType = 1;
        p.toolRadius = 1.0f;
        p.stepDown = 3.0f;
        p.chamferEndDepth = c.offset;
        p.modelLowestZ = c.models;
        p.measuredDepthLimit = c.bottom;
        EXPECT_EQ(generator.parseSelected_YK(p, true), 0);
        ASSERT_EQ(generator.generatedParams.size(), 1u);
        EXPECT_FLOAT_EQ(generator.generatedParams.front().endDepth, c.end);
        EXPECT_NEAR(*cutHeights().begin(), -c.end, 1e-4);
    }
}

// A part of a generated family: a plate with a blind pocket (or a through
// hole) and a lowered step, or a gear of straight teeth, its top at `top`.
struct GeneratedPart
{
    std::string name;
    meshfixture::Corners corners;
    float foot;
};

// With `through` the pocket has no floor: a through hole.
GeneratedPart plateWithPocket(std::mt19937& random, float top, bool through = false)
{
    const auto between = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    const float w = between(40, 200), d = between(30, 150), t = between(4, 20);
    const float px0 = between(3, w / 3), py0 = between(3, d / 3);
    const float px1 = between(px0 + 4, w * 0.6f), py1 = between(py0 + 4, d - 3);
    const float pocket = between(1, t - 1), step = between(1, t - 1), body = w * 0.8f;
    const float b = top - t;
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes{{{0, 0, b}, {px0, d, top}},
                                                       {{px1, 0, b}, {body, d, top}},
                                                       {{px0, 0, b}, {px1, py0, top}},
                                                       {{px0, py1, b}, {px1, d, top}},
                                                       {{body, 0, b}, {w, d, top - step}}};
    if (!through)
        boxes.push_back({{px0, py0, b}, {px1, py1, top - pocket}});
    meshfixture::Corners c;
    for (const auto& [lo, hi] : boxes) {
        const meshfixture::Corners box = meshfixture::boxCorners(lo, hi);
        c.insert(c.end(), box.begin(), box.end());
    }
    std::ostringstream name;
    name << "plate " << w << " x " << d << " x " << t << ", ";
    if (through)
        name << "a through hole";
    else
        name << "pocket " << pocket << " deep";
    return {name.str(), c, b};
}

GeneratedPart gear(std::mt19937& random, float top)
{
    const auto between = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    const int teeth = std::uniform_int_distribution<int>(8, 30)(random);
    const float outer = between(15, 60), inner = outer * between(0.75f, 0.9f);
    const float t = between(3, 12), b = top - t;
    std::vector<glm::vec2> ring;
    for (int k = 0; k < 4 * teeth; ++k) {
        const float a = 2.0f * float(M_PI) * float(k) / float(4 * teeth);
        const float r = (k % 4 == 1 || k % 4 == 2) ? outer : inner;
        ring.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    meshfixture::Corners c;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::vec2 p = ring[k], q = ring[(k + 1) % ring.size()];
        c.insert(c.end(), {{0, 0, top}, {p, top}, {q, top}});
        c.insert(c.end(), {{0, 0, b}, {q, b}, {p, b}});
        meshfixture::quad(c, {p, b}, {q, b}, {q, top}, {p, top});
    }
    std::ostringstream name;
    name << "gear of " << teeth << " teeth, " << outer << " across, " << t << " thick";
    return {name.str(), c, b};
}

// Over generated plates and gears, the outline the guided road projects
// (the largest ring, at the height of the upward faces) is cut to the
// part's foot, as the bridge hands it on.
TEST_F(ThroughProfileDepth, GeneratedPlatesAndGearsAreCutToTheirFoot)
{
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        const float top = -std::uniform_real_distribution<float>(0, 2)(random);
        const GeneratedPart part = seed % 2 ? plateWithPocket(random, top) : gear(random, top);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << part.name);
        Mesh* model = placed(part.corners);
        const std::vector<Mesh*> outlines = generator.generateContour2DByProjectMesh_DozIr(
            {model}, {1, 0, 0}, false, PathGenerator::LargestContour);
        ASSERT_EQ(outlines.size(), 1u);
        generator.generatedParams.clear();
        if (generator.pathHelper)
            generator.pathHelper->vertices.clear();
        generator.selectedMeshes = outlines;
        ContourParam p;
        p.contourType = 1;
        p.toolRadius = 3.0f;
        p.stepDown = 5.0f;
        p.modelLowestZ = model->getWorldBounds().min.z;
        p.measuredDepthLimit = -part.foot;
        EXPECT_EQ(generator.parseSelected_YK(p, true), 0);
        EXPECT_NEAR(*cutHeights().begin(), part.foot, 1e-3);
    }
}

// Every outline a contour around a whole part may take (the outside, a
// through hole), wherever the projection lays it (a pocket's floor, a top
// at the work plane), reaches the lowest point of the part inside it; a
// deeper part beside it changes nothing, and an outline around no part
// measures nothing.
TEST_F(ThroughProfileDepth, EveryOutlineOfAWholePartReachesItsLowestPointInside)
{
    const auto oneCut = [&](Mesh* outline, float lowest) {
        generator.generatedParams.clear();
        if (generator.pathHelper)
            generator.pathHelper->vertices.clear();
        generator.selectedMeshes = {outline};
        ContourParam p;
        p.contourType = 1;
        p.toolRadius = 3.0f;
        p.stepDown = 5.0f;
        p.modelLowestZ = lowest;
        p.measuredDepthLimit = 100.0f;
        EXPECT_EQ(generator.parseSelected_YK(p, true), 0);
        return generator.pathHelper->vertices.empty() ? 0.0 : *cutHeights().begin();
    };
    Mesh* beside = placed(meshfixture::boxCorners({400, 0, -60}, {420, 20, 0}));
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        // Every fourth part's top lies on the work plane.
        const float top =
            seed % 4 == 0 ? 0.0f : -std::uniform_real_distribution<float>(0, 2)(random);
        const GeneratedPart part =
            seed % 3 == 0 ? gear(random, top) : plateWithPocket(random, top, seed % 3 == 2);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << part.name);
        Mesh* model = placed(part.corners);
        const std::vector<Mesh*> outlines = generator.generateContour2DByProjectMesh_DozIr(
            {model}, {1, 0, 0}, false, PathGenerator::AllContours);
        ASSERT_EQ(outlines.size(), part.name.find("through hole") != std::string::npos ? 2u : 1u);
        for (Mesh* outline : outlines) {
            const double depth = meshdepths::lowestInsideOutlines(
                &world.scene, {model->uuid, beside->uuid}, {outline->uuid});
            EXPECT_NEAR(depth, -part.foot, 1e-4);
            EXPECT_NEAR(oneCut(outline, static_cast<float>(-depth)), part.foot, 1e-3);
        }
    }
    Mesh* nowhere = meshfixture::lineMesh(meshfixture::square(300, 300, 20), 0.0f);
    world.scene.addToCoordinate(nowhere);
    EXPECT_EQ(meshdepths::lowestInsideOutlines(&world.scene, {beside->uuid}, {nowhere->uuid}),
              meshdepths::kNoDepth);
}

ContourParam olderContour(float end, float stepDown, bool finishing = false, float finish = 0.0f)
{
    ContourParam p;
    p.contourType = 1;
    p.toolRadius = 1.0f;
    p.startDepth = 0.0f;
    p.endDepth = end;
    p.stepDown = stepDown;
    p.enableLastLayer = finishing;
    p.finishStepDown = finish;
    return p;
}

TEST_F(Pipeline2D, OlderPipelineLayerPlan)
{
    struct Case
    {
        ContourParam param;
        std::set<double> heights;
        int steps;
    };
    const Case cases[] = {
        {olderContour(5, 2), {-1.6667, -3.3333, -5.0}, 3},
        {olderContour(5, 2, true, 1), {-1.3333, -2.6667, -4.0, -5.0}, 4},
        {olderContour(5, 2, true, 6), {-5.0}, 2},
    };
    generator.selectedMeshes = {square(0, 0, 20)};
    for (const Case& c : cases) {
        std::vector<int> steps;
        auto connection = Sigs::get()->sigProgress.connect([&](int s) { steps.push_back(s); });
        EXPECT_EQ(generator.parseSelected_2D(c.param), 0);
        connection.disconnect();
        EXPECT_EQ(cutHeights(), c.heights);
        // Step 1 at the start, then one per pass.
        EXPECT_EQ(steps.size(), static_cast<size_t>(c.steps) + 1);
    }
}

TEST_F(Pipeline2D, ChamferOffsetIsTheWholeOffsetAndBuildsNoTabs)
{
    Mesh* shape = square(0, 0, 20);
    Mesh* marker = MeshHelper::creatTriangle({10, 0, 0}, 1.0f);
    shape->add(marker);
    support tab;
    tab.idmesh = marker->uuid;
    tab.mesh_uuid = shape->uuid;
    tab.length = 3.0f;
    tab.width = 0.5f;
    tab.position = glm::vec3(10.0f, 0.0f, 0.0f);
    tab.normal = glm::vec3(1.0f, 0.0f, 0.0f);
    ContourParam p = olderContour(1, 1);
    p.contourType = 1;
    p.toolType = 2;
    p.toolAngle = 90.0f;
    p.chamferMode = true;
    p.positionOffset = 0.8f;
    p.supports = {tab};
    generator.selectedMeshes = {shape};
    EXPECT_EQ(generator.parseSelected_2D(p), 0);
    EXPECT_NEAR(leftmostCut(), -0.8, 1e-3);
    EXPECT_TRUE(generator.pathHelper->supports.empty());
    // Without the chamfer flag the tool's cone is added and a tab is built.
    p.chamferMode = false;
    EXPECT_EQ(generator.parseSelected_2D(p), 0);
    EXPECT_NEAR(leftmostCut(), -1.8, 1e-3);
    EXPECT_EQ(generator.pathHelper->supports.size(), 1u);
}

TEST_F(Pipeline2D, OpenOutlinesRefusedExceptOnTheLine)
{
    Mesh* line = outline({{0, 0}, {20, 0}, {20, 10}}, false);
    generator.selectedMeshes = {line};
    std::vector<int> steps;
    auto connection = Sigs::get()->sigProgress.connect([&](int s) { steps.push_back(s); });
    ContourParam p = olderContour(1, 1);
    for (int type : {0, 1, 3, 4}) {
        p.contourType = type;
        EXPECT_EQ(generator.parseSelected_2D(p), -2) << type;
    }
    EXPECT_TRUE(steps.empty());
    p.contourType = 6;
    EXPECT_EQ(generator.parseSelected_2D(p), 0);
    connection.disconnect();
    EXPECT_EQ(generator.generatedParams.size(), 1u);
}

TEST_F(Pipeline2D, DrillChainsFromEachHolesLastVertexAndKeepsTheOrder)
{
    // Holes as open outlines whose last vertex lies away from the first.
    Mesh* first = outline({{90, 0}, {60, 0}}, false);
    Mesh* nearEnd = outline({{50, 30}, {50, 40}}, false);
    Mesh* nearStart = outline({{85, 25}, {85, 40}}, false);
    generator.selectedMeshes = {nearStart, nearEnd, first};
    ContourParam p;
    p.contourType = 5;
    p.pathOrder = 3; // the drill order ignores it
    p.startX = 100.0f;
    p.stepDown = 0.0f;
    EXPECT_EQ(generator.parseSelected_2D(p), 0);
    EXPECT_EQ(generator.selectedMeshes, (std::vector<Mesh*>{first, nearEnd, nearStart}));

    // The per-outline branch measures from the first vertex.
    std::vector<Mesh*> copy{nearStart, nearEnd, first};
    p.pathOrder = 0;
    GroupOrdering::sortMeshesFromFirstVertex(world.scene, copy, p);
    EXPECT_EQ(copy, (std::vector<Mesh*>{first, nearStart, nearEnd}));
}

} // namespace
