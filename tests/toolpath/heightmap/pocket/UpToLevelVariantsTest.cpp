// The simpler searches for what rises above a level, by whole-mesh boxes.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include <gtest/gtest.h>

namespace {

using pockettest::PocketScene;

class UpToLevelVariants : public ::testing::Test, protected PocketScene
{
protected:
    // The floor: a plate from 0 to 10 at z 0; the level box is its box.
    Mesh* floorPlate = underFrame(heightmaptest::plateMesh(0, 0, 10, 10, 0));
    const glm::AABB level{glm::vec3(0, 0, 0), glm::vec3(10, 10, 0)};
    // A vertical plate along x 10 from z 1 to 5: touching the footprint,
    // at right angles to the floor.
    Mesh* wall = underFrame(heightmaptest::meshOf(
        {{10, 0, 1}, {10, 10, 1}, {10, 10, 5}, {10, 0, 5}}, {0, 1, 2, 0, 2, 3}, MeshType::Model));
    Mesh* inside = box({2, 2, 0}, {4, 4, 3});
    Mesh* sunk = box({6, 6, -0.0005f}, {8, 8, 3});
    Mesh* straddling = box({8, 2, 0}, {12, 4, 3});
};

TEST_F(UpToLevelVariants, TheLevelBoxFormKeepsWhatStandsStrictlyInside)
{
    const std::vector<glm::polygon> up =
        pocket.getSelectedMeshesUptoPolygon({floorPlate, wall, inside, sunk, straddling}, level);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_NEAR(pockettest::areaOf(up[0]), 4.0, 1e-2);
    EXPECT_NEAR(up[0].bounds.min.x, 2.0f, 1e-3);
}

TEST_F(UpToLevelVariants, TheNewFormLeavesOutTheExcludedAndKeepsPerpendicularPlates)
{
    std::vector<glm::polygon> outlines;
    const std::vector<glm::polygon> up = pocket.getSelectedMeshesUptoPolygonNew(
        {floorPlate, wall, inside, sunk, straddling}, {inside}, outlines, level);
    // sunk reaches below the floor but rises above it by the tolerance.
    ASSERT_EQ(up.size(), 1u);
    EXPECT_NEAR(up[0].bounds.min.x, 6.0f, 1e-3);
    // The straddling box bounds the level (the wall has no area from above).
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_NEAR(outlines[0].bounds.max.x, 12.0f, 1e-3);

    // The wall alone: a boundary here (its hull), left out by the
    // whole-mesh search of a plain floor as perpendicular to it.
    pocket.getSelectedMeshesUptoPolygonNew({wall}, {}, outlines, level);
    EXPECT_EQ(outlines.size(), 1u);
    pocket.getSelectedMeshesUptoPolygon({wall}, floorPlate, outlines, level, true);
    EXPECT_TRUE(outlines.empty());

    outlines = {glm::polygon({{0, 0}, {1, 1}})};
    pocket.getSelectedMeshesUptoPolygonNew({inside}, {}, outlines, level);
    EXPECT_TRUE(outlines.empty());
}

TEST_F(UpToLevelVariants, TheHeightPairFormIgnoresTheUpperHeight)
{
    const std::vector<glm::polygon> up =
        pocket.getSelectedMeshesUptoPolygon({inside, sunk, straddling}, 0.0f, 0.5f);
    // sunk starts below zLow; the others are kept although they end above
    // zHigh; the footprint plays no part. Unsorted: one polygon each.
    EXPECT_EQ(up.size(), 2u);
}

} // namespace
