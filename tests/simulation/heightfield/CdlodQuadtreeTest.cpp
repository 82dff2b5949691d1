/*
 * Checks how CDLOD::init lays out its quadtrees and how selectPatches picks nodes from them,
 * without creating an OpenGL context. Roots are read as patches[group][column][row]: a flat map
 * fills group 0, a rotary one all four. Further tests check that a new init swaps the terrain but
 * keeps the path, and that an object without init stays idle.
 */
#include "simulation/heightfield/CDLOD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

std::size_t rootCount(const std::vector<std::vector<Node*>>& grid)
{
    std::size_t n = 0;
    for (const auto& column : grid)
        n += column.size();
    return n;
}

TEST(CdlodQuadtree, FlatInitLaysOutRootsOfSixtyFourCells)
{
    CDLOD cdlod;
    cdlod.init(640, 320, 50, false);
    EXPECT_FALSE(cdlod.is4Axis);
    EXPECT_EQ(cdlod.lodLevelCount, 7);
    // Entry i is 2^(i+1) - 1, so seven levels run from 1 to 127.
    EXPECT_EQ(cdlod.lodRanges, (std::vector<int>{1, 3, 7, 15, 31, 63, 127}));
    ASSERT_EQ(cdlod.patches[0].size(), 10u);
    EXPECT_EQ(rootCount(cdlod.patches[0]), 50u);
    for (int g = 1; g < 4; ++g)
        EXPECT_TRUE(cdlod.patches[g].empty());
    // Column 9 and row 4 are the last of 640 / 64 = 10 columns and 320 / 64 = 5 rows, so the root
    // starts at 9 * 64 = 576 and 4 * 64 = 256.
    const Node* last = cdlod.patches[0][9][4];
    EXPECT_FLOAT_EQ(last->size, 64.0f);
    EXPECT_FLOAT_EQ(last->x, 576.0f);
    EXPECT_FLOAT_EQ(last->y, 256.0f);
    EXPECT_EQ(last->level, 7);
    // Six halvings down to 1-cell leaves.
    const Node* node = last;
    while (node->children[0])
        node = node->children[3];
    EXPECT_FLOAT_EQ(node->size, 1.0f);
    EXPECT_EQ(node->level, 1);
    ASSERT_NE(cdlod.heightMap, nullptr);
    EXPECT_EQ(cdlod.heightMap->getWidth(), 640);
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(0, 0), -50.0f);

    // A width that is not a multiple of the patch gets a last partial column.
    cdlod.init(650, 64, 5, false);
    EXPECT_EQ(cdlod.patches[0].size(), 11u);
    EXPECT_EQ(cdlod.patches[0][0].size(), 1u);
}

TEST(CdlodQuadtree, RotaryInitBuildsFourFacesAroundTheAxis)
{
    CDLOD cdlod;
    cdlod.init(100, 40, 30, true);
    // Fits the circle around a 40-cell square: its diagonal of 56.57 times pi is 177.7, cut to
    // 177.
    EXPECT_EQ(cdlod.unrolledHeight, 177);
    EXPECT_EQ(cdlod.heightMap->getWidth(), 100);
    EXPECT_EQ(cdlod.heightMap->getHeight(), 177);
    EXPECT_EQ(cdlod.lodLevelCount, 3);
    EXPECT_EQ(cdlod.lodRanges, (std::vector<int>{1, 3, 7}));
    EXPECT_EQ(cdlod.gridWidth, 100);
    EXPECT_EQ(cdlod.gridHeight, 40);
    // The normals point towards the axis: group 0 lies at z = -28 and faces +z, group 2 at z = 28
    // and faces -z.
    const glm::vec3 normals[4] = {{0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, -1, 0}};
    for (int g = 0; g < 4; ++g) {
        // 100 / 28 rounds up to 4 columns, and a face 56 cells wide takes 2 rows, which makes 8
        // roots.
        ASSERT_EQ(cdlod.patches[g].size(), 4u) << g;
        EXPECT_EQ(rootCount(cdlod.patches[g]), 8u) << g;
        EXPECT_EQ(cdlod.patches[g][0][0]->direction, normals[g]);
        EXPECT_FLOAT_EQ(cdlod.patches[g][0][0]->size, 28.0f);
    }
    // H = 56, half = 28: the faces of a tube of side 56.
    const Node* bottom = cdlod.patches[0][1][1];
    EXPECT_EQ(glm::vec3(bottom->x, bottom->y, bottom->z), glm::vec3(28, 0, -28));
    const Node* side = cdlod.patches[1][0][1];
    EXPECT_EQ(glm::vec3(side->x, side->y, side->z), glm::vec3(0, -28, 0));
    const Node* top = cdlod.patches[2][0][0];
    EXPECT_EQ(glm::vec3(top->x, top->y, top->z), glm::vec3(0, -28, 28));
    const Node* other = cdlod.patches[3][3][0];
    EXPECT_EQ(glm::vec3(other->x, other->y, other->z), glm::vec3(84, 28, -28));
    // Children split in x and in the face's second axis.
    EXPECT_FLOAT_EQ(side->children[2]->z, side->z + 14.0f);
    // A y-facing patch lies in a plane of constant y, so its children must keep that value.
    EXPECT_FLOAT_EQ(side->children[2]->y, side->y);
}

TEST(CdlodQuadtree, FarCameraDrawsEveryRootNearCameraRefinesToLeaves)
{
    CDLOD cdlod;
    cdlod.init(640, 320, 50, false);
    cdlod.displayOrigin = glm::vec3(-32.0f, -16.0f, 2.5f);

    const auto far = cdlod.selectPatches(glm::vec3(1.0e5f, 0.0f, 0.0f));
    ASSERT_EQ(far.size(), 50u);
    for (const Node* node : far) {
        EXPECT_EQ(node->level, 7);
        EXPECT_FALSE(node->fullResolution);
    }

    // Just above cell (100, 100) of the map.
    const glm::vec3 above = cdlod.displayOrigin + glm::vec3(10.05f, 10.05f, 0.1f);
    // Ten cells make one unit, so the offset of 10.05 is cell coordinate 100.5, the middle of that
    // cell.
    const auto near = cdlod.selectPatches(above);
    const auto leaf = std::find_if(near.begin(), near.end(), [](const Node* n) {
        return n->size == 1.0f && n->x == 100.0f && n->y == 100.0f;
    });
    ASSERT_NE(leaf, near.end());
    EXPECT_TRUE((*leaf)->fullResolution);
    EXPECT_FLOAT_EQ((*leaf)->currentRange, 1.0f);
    // The selection tiles the map: every patch once, no overlaps.
    double area = 0.0;
    // A node picked along with its own descendant would count the same cells twice and raise the
    // sum above 204800. Whole-number sizes keep the sum exact.
    std::set<const Node*> unique(near.begin(), near.end());
    for (const Node* n : near)
        area += static_cast<double>(n->size) * n->size;
    EXPECT_EQ(unique.size(), near.size());
    EXPECT_DOUBLE_EQ(area, 640.0 * 320.0);
}

TEST(CdlodQuadtree, ReinitReplacesTerrainAndKeepsThePath)
{
    CDLOD cdlod;
    cdlod.init(128, 64, 10, false);
    std::vector<PathVertex> path(3);
    path[1].x = 1.0;
    path[2].x = 2.0;
    // The vertices are 1 unit or 10 cells apart, too far to be dropped as near-duplicates, so all
    // three become steps.
    cdlod.setPreviewPath(path, {});
    cdlod.init(100, 40, 30, true);
    EXPECT_TRUE(cdlod.is4Axis);
    EXPECT_EQ(cdlod.heightMap->getHeight(), 177);
    EXPECT_EQ(cdlod.steps.size(), 3u);
    EXPECT_EQ(cdlod.previewPath.size(), 3u);

    // No cells: refused before anything changes.
    EXPECT_THROW(cdlod.init(0, 10, 5, false), std::invalid_argument);
    EXPECT_THROW(cdlod.init(10, 0, 5, true), std::invalid_argument);
    EXPECT_TRUE(cdlod.is4Axis);
    EXPECT_EQ(cdlod.heightMap->getWidth(), 100);
    // Eight roots in group 3 show that the rotary layout still stands, as a flat init leaves that
    // group empty.
    EXPECT_EQ(rootCount(cdlod.patches[3]), 8u);
}

TEST(CdlodQuadtree, IdleBeforeInit)
{
    CDLOD cdlod;
    cdlod.update(nullptr);
    cdlod.updateAnimation(0.1f);
    EXPECT_EQ(cdlod.heightMap, nullptr);
    EXPECT_TRUE(cdlod.selectPatches(glm::vec3(0.0f)).empty());
    // Two triangles per cell give 32 * 32 * 6 = 6144 points for the fine grid and 16 * 16 * 6 =
    // 1536 for the coarse one. Both exist before init.
    EXPECT_EQ(cdlod.fineMesh->getPointCount(), 6144);
    EXPECT_EQ(cdlod.coarseMesh->getPointCount(), 1536);
}

} // namespace
