// The regions of one pocket level: the floor outline, islands and the
// outline list of what bounds the level.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include "scene/AxisGeometry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using pockettest::FaceModel;
using pockettest::PocketScene;

using Owned = std::vector<std::unique_ptr<Mesh>>;

// Takes over the meshes a region call returns, so they are freed even when an assertion ends the
// test early. It must be given meshes without a parent, or they would be deleted twice.
Owned owned(const std::vector<Mesh*>& meshes)
{
    Owned out;
    for (Mesh* m : meshes)
        out.emplace_back(m);
    return out;
}

class PocketRegionMeshes : public ::testing::Test, protected PocketScene
{
protected:
    // Floor face 1 from 0 to 10 at z 0 with a boss (faces 2 to 7) from 4
    // to 6, 3 high.
    Mesh* floorWithBoss()
    {
        // The floor quad has to come first: that makes it face 1, the one selected below, and the
        // boss takes the numbers after it.
        FaceModel model;
        model.quad({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0});
        pockettest::boxFaces(model, {4, 4, 0}, {6, 6, 3});
        Mesh* part = underFrame(model.build());
        part->selectedFaces = {1};
        part->pickedFace = 1;
        return part;
    }
    std::vector<glm::polygon> outlines;
};

TEST_F(PocketRegionMeshes, ABossBecomesAnIslandOfTheFloor)
{
    // With the frame at (10, -5, 20) the floor's world limits are x 0 + 10 = 10, y 10 - 5 = 5 and
    // z 20, and the boss from 4 to 6 lands on 14 to 16.
    moveFrame({10, -5, 20});
    Mesh* part = floorWithBoss();
    const Owned regions = owned(
        pocket.getMeshesFromPolygonList(pocket.getAll3DMeshesFromScene(), outlines, part, false));
    // The floor outline comes first and the island after it, and the checks by index below rely on
    // that order.
    ASSERT_EQ(regions.size(), 2u);
    for (const auto& r : regions) {
        EXPECT_EQ(r->name, "tempmesh");
        EXPECT_EQ(r->kind, MeshType::Vector2D);
        EXPECT_EQ(r->parent, nullptr);
        EXPECT_TRUE(r->bCloseOrOpenGraphic());
    }
    // Placed in the world where the frame puts them.
    const glm::AABB floorBox = regions[0]->getWorldBounds();
    EXPECT_NEAR(floorBox.min.x, 10.0f, 1e-3);
    EXPECT_NEAR(floorBox.max.y, 5.0f, 1e-3);
    EXPECT_NEAR(floorBox.min.z, 20.0f, 1e-3);
    const glm::AABB island = regions[1]->getWorldBounds();
    EXPECT_NEAR(island.min.x, 14.0f, 1e-2);
    EXPECT_NEAR(island.max.x, 16.0f, 1e-2);
    EXPECT_EQ(regions[1]->geometry->color.data.front(), glm::vec3(0, 1, 1));
    // The boss lies wholly inside the floor, so nothing crosses its outline and the list stays
    // empty.
    EXPECT_TRUE(outlines.empty());
    // The floor height is kept in frame coordinates: 0, not the world's 20.
    EXPECT_EQ(pocket.floorMinZ, 0.0f);
    EXPECT_TRUE(pocket.floorIsFlat);
    EXPECT_EQ(part->selectedFaces, (std::vector<int32_t>{1}));
}

TEST_F(PocketRegionMeshes, CrossingAndOverlappingStandingMeshes)
{
    Mesh* part = floorWithBoss();
    box({8, 1, 0}, {12, 2, 3}); // crosses the floor's outline
    box({1, 7, 0}, {3, 9, 2});  // two overlapping islands
    // This box shares x 2 to 3 and y 8 to 9 with the one before, so the two are united into one
    // island.
    box({2, 8, 0}, {3.5f, 9.5f, 2});
    const std::vector<Mesh*> models = pocket.getAll3DMeshesFromScene();

    const Owned live = owned(pocket.getMeshesFromPolygonList(models, outlines, part, false));
    EXPECT_EQ(live.size(), 3u); // the floor, the boss, the united pair
    ASSERT_EQ(outlines.size(), 1u);
    // The crossing box keeps its full reach to x 12 and is not cut off at the floor's edge at 10.
    EXPECT_NEAR(outlines[0].bounds.max.x, 12.0f, 1e-2);

    // The calls add to the list they are given, so it is emptied before the second one.
    outlines.clear();
    const Owned finishing =
        owned(pocket.getMeshesFromPolygonListFinshed(models, outlines, part, false));
    // For finishing just the floor is returned as a mesh. The boss and the united pair go to the
    // outline list instead, making 1 + 2 = 3 entries.
    EXPECT_EQ(finishing.size(), 1u);
    // The crossing polygon first, then the islands.
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_NEAR(outlines[0].bounds.max.x, 12.0f, 1e-2);
    EXPECT_LT(outlines[1].bounds.max.x, 10.0f);
    EXPECT_LT(outlines[2].bounds.max.x, 10.0f);
}

TEST_F(PocketRegionMeshes, AFloorThatMatchesNoTriangle)
{
    Mesh* part = floorWithBoss();
    part->selectedFaces = {99};
    // An entry is put in beforehand to show that a call without a result leaves the caller's list
    // alone.
    outlines = {glm::polygon({{0, 0}, {1, 0}, {0, 0}})};
    EXPECT_TRUE(pocket.getMeshesFromPolygonList({part}, outlines, part, false).empty());
    EXPECT_EQ(outlines.size(), 1u);
    // With no triangle found the limits stay inverted, the minimum 1 above the maximum -1, which
    // tells an empty floor from a real one at 0.
    EXPECT_EQ(pocket.floorMinZ, 1.0f);
    EXPECT_EQ(pocket.floorMaxZ, -1.0f);
    EXPECT_FALSE(pocket.floorIsFlat);
}

TEST_F(PocketRegionMeshes, FlatFloorsWithinOneHundredth)
{
    // A rise of 0.005 is within the hundredth and counts as flat, and 0.02 does not.
    for (const auto& [rise, flat] : {std::pair{0.005f, true}, std::pair{0.02f, false}}) {
        FaceModel model;
        model.quad({0, 0, 0}, {10, 0, rise}, {10, 10, rise}, {0, 10, 0});
        Mesh* part = underFrame(model.build());
        part->selectedFaces = {1};
        const Owned regions = owned(pocket.getMeshesFromPolygonList({part}, outlines, part, false));
        // A floor that is not flat still gives its region, and the difference shows in the flag
        // alone.
        EXPECT_EQ(regions.size(), 1u) << rise;
        EXPECT_EQ(pocket.floorIsFlat, flat) << rise;
    }
}

} // namespace
