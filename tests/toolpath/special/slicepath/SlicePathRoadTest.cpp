// End to end: the developer panel's slice test reaches the slice-path
// generator through the installed probe, and its polylines appear as debug
// paths in the scene, one cutter radius from the box they follow. Built
// twice: on the OpenCL device, and with no platform to be found, where the
// processor twins give the points.
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "tests/support/EngineScene.h"
#include "tests/toolpath/slicing/ShellMeshFixtures.h"

#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#ifdef BRENWICK_EMPTY_ICD_DIR
#include <cstdlib>
#include <filesystem>
#endif

namespace {

#ifdef BRENWICK_EMPTY_ICD_DIR
// Runs during static initialisation, before main and any OpenCL call.
const bool withoutDevice = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();
#endif

float distanceToOutline(const glm::vec3& p)
{
    // The 20 x 10 box's outline, worked by hand: outside it the distance
    // to the rectangle [0, 20] x [0, 10].
    const float dx = std::max({0.0f - p.x, 0.0f, p.x - 20.0f});
    const float dy = std::max({0.0f - p.y, 0.0f, p.y - 10.0f});
    return std::hypot(dx, dy);
}

class SlicePathRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.mainScene = &fixture.scene;
        SceneView::install(&view);
    }
    void TearDown() override { SceneView::install(nullptr); }

    std::unique_ptr<Mesh> box(float z0)
    {
        return std::unique_ptr<Mesh>(shellmesh::meshOfFaces(
            shellmesh::boxFaces({0, 0, z0}, {20, 10, z0 + 5}), MeshType::Model));
    }

    brenwick::test::EngineScene fixture;
    PathGenerator generator{&fixture.scene};
    SceneView view;
};

#ifdef BRENWICK_EMPTY_ICD_DIR
class SlicePathRoadOnTheProcessor : public SlicePathRoad
{
};
#define SLICE_ROAD SlicePathRoadOnTheProcessor
#else
#define SLICE_ROAD SlicePathRoad
#endif

} // namespace

TEST_F(SLICE_ROAD, TheSliceTestDrawsEveryLayerOneRadiusOut)
{
    const auto part = box(0.0f);
    SlicePathGenerator::LayerMap shown;
    generator.devProbes.sliceAll = [&](const std::vector<Mesh*>& meshes,
                                       const ContourParam& param) {
        shown = SlicePathGenerator().generateSlicePath(meshes, param);
        return shown;
    };
    generator.testSlicePath({part.get()}, 0);

    // The slicer rounds the step to its plane resolution (0.504 here):
    // ten planes from 0.004 to 4.54, the highest first, one outline each.
    ASSERT_EQ(shown.size(), 10u);
    float previousZ = 5.0f;
    for (const auto& [layer, paths] : shown) {
        ASSERT_EQ(paths.size(), 1u) << layer;
        const float z = paths.front().front().z;
        EXPECT_LT(z, previousZ) << layer;
        EXPECT_GT(z, 0.0f) << layer;
        previousZ = z;
    }
    EXPECT_NEAR(shown.at(0).front().front().z, 4.54f, 1e-4f);
    const std::vector<Mesh*> drawn = fixture.scene.layers["_unnamed_"];
    ASSERT_EQ(drawn.size(), 10u);
    std::size_t points = 0;
    // The top plane (4.54) searches only the walls it cuts, not the top
    // face above it: there the cutter stops about 0.8 out, short of the
    // top edge's 1.
    for (const Mesh* path : drawn)
        for (const glm::vec3& p : path->geometry->position.data) {
            if (p.z > 4.5f)
                EXPECT_NEAR(distanceToOutline(p), 0.9f, 0.15f) << p.x << " " << p.y;
            else
                EXPECT_NEAR(distanceToOutline(p), 1.0f, 0.1f) << p.x << " " << p.y << " " << p.z;
            ++points;
        }
    EXPECT_GT(points, 10u * 1000u);
}

TEST_F(SLICE_ROAD, TheHostBackEndGivesTheSameOutlinesBelowZero)
{
    // The box on the floor and moved to z -5: the same points per layer,
    // 5 lower, through the single-slice test (radius 1.6).
    const auto onFloor = box(0.0f);
    const auto below = box(-5.0f);
    SlicePathGenerator::LayerMap first, second;
    generator.devProbes.sliceSingle = [&](const std::vector<Mesh*>& meshes,
                                          const ContourParam& param, int slice) {
        return SlicePathGenerator().generateSingleSlicePath(meshes, param, slice);
    };
    first = generator.devProbes.sliceSingle({onFloor.get()}, ContourParam{}, 0);
    generator.testSliceSinglePath({below.get()}, 0);
    second = generator.devProbes.sliceSingle({below.get()}, ContourParam{}, 0);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [layer, paths] : first) {
        ASSERT_EQ(second.at(layer).size(), paths.size());
        for (std::size_t k = 0; k < paths.size(); ++k) {
            ASSERT_EQ(second.at(layer)[k].size(), paths[k].size());
            for (std::size_t i = 0; i < paths[k].size(); ++i) {
                EXPECT_EQ(second.at(layer)[k][i].x, paths[k][i].x);
                EXPECT_EQ(second.at(layer)[k][i].y, paths[k][i].y);
                EXPECT_FLOAT_EQ(second.at(layer)[k][i].z, paths[k][i].z - 5.0f);
            }
        }
    }
    EXPECT_FALSE(fixture.scene.layers["_unnamed_"].empty());
}
