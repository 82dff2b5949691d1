// The model meshes of a scene, boxes of meshes in the work frame and the
// height levels of a pocket.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using pockettest::FaceModel;
using pockettest::PocketScene;

class PocketMeshesLevels : public ::testing::Test, protected PocketScene
{
};

TEST_F(PocketMeshesLevels, ASceneWithoutCoordinateLayerHasNoModels)
{
    Scene bare;
    // The box is a model in the scene but hangs under no frame, so it must not be found.
    bare.add(heightmaptest::boxMesh({0, 0, 0}, {1, 1, 1}));
    Pocket3DGenerator generator(&bare);
    EXPECT_TRUE(generator.getAll3DMeshesFromScene().empty());
    // After the call the layer's key is present, although there was nothing to find in it.
    EXPECT_EQ(bare.layers.count("Coordinate"), 1u);
}

TEST_F(PocketMeshesLevels, EveryModelUnderTheFrameInTraversalOrder)
{
    Mesh* outer = box({0, 0, 0}, {10, 10, 2});
    Mesh* child = heightmaptest::boxMesh({1, 1, 2}, {2, 2, 3});
    Mesh* deep = heightmaptest::boxMesh({1, 1, 3}, {2, 2, 4}, MeshType::StepModel);
    Mesh* line = heightmaptest::curveMesh({{0, 0, 0}, {1, 0, 0}});
    // The nesting is outer, child, line, deep. The line is no model itself, yet the search has to
    // go on through it to reach deep.
    outer->add(child);
    child->add(line);
    line->add(deep);
    own(heightmaptest::boxMesh({50, 50, 0}, {51, 51, 1})); // outside the frame

    // The vectors are compared in order: a parent comes before what hangs under it.
    EXPECT_EQ(pocket.getAll3DMeshesFromScene(), (std::vector<Mesh*>{outer, child, deep}));
}

TEST_F(PocketMeshesLevels, BoxOfASelectedFaceCoversThatFaceOnly)
{
    FaceModel model;
    pockettest::boxFaces(model, {0, 0, 0}, {10, 20, 5});
    Mesh* mesh = underFrame(model.build());
    // The frame's shift of 100 must not show in the boxes below, which are measured in the frame's
    // own coordinates. The mesh's lift of 1 must show.
    moveFrame({100, 0, 0});
    mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1)), false);

    mesh->selectedFaces = {2}; // the top
    mesh->pickedFace = 2;
    const glm::AABB top = pocket.getMeshWorldBoundBox(mesh, true);
    // The top face lies at 5 and the lift adds 1, so both limits are 6. The whole box would start
    // at 1.
    EXPECT_FLOAT_EQ(top.min.z, 6.0f);
    EXPECT_FLOAT_EQ(top.max.z, 6.0f);
    EXPECT_FLOAT_EQ(top.min.x, 0.0f);
    EXPECT_FLOAT_EQ(top.max.y, 20.0f);

    // The child widens the box to x 31, and its top at 9 is lifted to 10 with its parent.
    mesh->add(heightmaptest::boxMesh({30, 0, 0}, {31, 1, 9}));
    mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1)), false);
    // With no face selected or picked, the box covers the whole mesh and its child.
    mesh->selectedFaces.clear();
    mesh->pickedFace = -1;
    const glm::AABB whole = pocket.getMeshWorldBoundBox(mesh, true);
    EXPECT_FLOAT_EQ(whole.min.z, 1.0f);
    EXPECT_FLOAT_EQ(whole.max.z, 10.0f);
    EXPECT_FLOAT_EQ(whole.min.x, 0.0f);
    EXPECT_FLOAT_EQ(whole.max.x, 31.0f);
    // Raw vertices without the frame and the mesh's own placement.
    const glm::AABB raw = pocket.getMeshWorldBoundBox(mesh, false);
    EXPECT_FLOAT_EQ(raw.min.z, 0.0f);
}

TEST_F(PocketMeshesLevels, HeightListFromBoxesAndSteps)
{
    Mesh* a = box({0, 0, -6}, {5, 5, -1});
    Mesh* b = box({10, 0, -4}, {15, 5, -1}); // the same top as a
    moveFrame({0, 0, 2});                    // boxes hang with the frame
    struct Case
    {
        const char* name;
        float startDepth;
        float stepDown;
        float bottom;
        std::vector<float> heights;
    };
    // In the first case the shared top -1 appears once, followed by the steps 0 - 2 = -2, then -4
    // and -6. In the second the bottom 0.5 is above the start 0, and it alone is left. In the
    // third -1 and -4 are box heights, -6 is below the bottom -4.5 and drops out, and the bottom
    // ends the list.
    const Case cases[] = {
        {"steps below the start", 0.0f, 2.0f, -6.0f, {-1, -2, -4, -6}},
        {"bottom above the start", 0.0f, 2.0f, 0.5f, {0.5f}},
        {"bottom between the boxes", 3.0f, 1.0f, -4.5f, {-1, -4, -4.5f}},
    };
    for (const Case& c : cases) {
        ContourParam p = flatRecord();
        p.startDepth = c.startDepth;
        p.stepDown = c.stepDown;
        EXPECT_EQ(pocket.getAll3DMeshesHeightList({a, b}, p, c.bottom), c.heights) << c.name;
    }
}

TEST_F(PocketMeshesLevels, ANonPositiveStepDownIsRefused)
{
    Mesh* a = box({0, 0, -6}, {5, 5, -1});
    // NaN is in the list because it compares false with everything: a test for step <= 0 would let
    // it through, so the check has to be written to catch it.
    for (float step : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ContourParam p = flatRecord();
        p.stepDown = step;
        // The refusal is an exception rather than an empty list, so callers cannot mistake it for
        // a pocket without levels.
        EXPECT_THROW(pocket.getAll3DMeshesHeightList({a}, p, -5.0f), std::invalid_argument) << step;
    }
}

} // namespace
