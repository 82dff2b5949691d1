#include "simulation/prototypes/MeshTerrainManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

namespace {

// Vertex k of cell (x, y) of the 400-point sheet.
glm::vec3 cellVertex(BlockNodeDisplay& b, int x, int y, int k)
{
    return b.vertex(8 * (y * (b.width() - 1) + x) + k);
}

glm::vec3 cornerOf(int x, int y, int k)
{
    const int dx[4] = {0, 1, 1, 0};
    const int dy[4] = {0, 0, 1, 1};
    return glm::vec3(x + dx[k / 2], y + dy[k / 2], 0.0f);
}

} // namespace

TEST(TerrainKnifeProto, StartsAsAFlatSheetOfFixedTopology)
{
    MeshTerrainManager m;
    BlockNodeDisplay& b = m.block();
    EXPECT_EQ(b.width(), 400);
    EXPECT_EQ(b.vertices.size(), 399u * 399u * 24u);
    EXPECT_EQ(b.indices.size(), 399u * 399u * 18u);
    const std::vector<std::uint32_t> firstCell(b.indices.begin() + 18, b.indices.begin() + 36);
    EXPECT_EQ(firstCell, (std::vector<std::uint32_t>{9, 8, 10, 10, 8, 11, 8, 12, 11, 8, 15, 12, 12,
                                                     15, 14, 12, 14, 13}));
    EXPECT_EQ(cellVertex(b, 3, 2, 4), glm::vec3(4, 3, 0));
    EXPECT_EQ(m.knifeRadius(), 20.0f);
    m.initialize(10, 10, 10); // nothing sets the flag that would rebuild
    EXPECT_EQ(m.block().width(), 400);
}

TEST(TerrainKnifeProto, KnifeHigherThanItsRadiusChangesNothing)
{
    MeshTerrainManager m;
    const std::vector<float> before = m.block().vertices;
    m.moveKnifeDir(glm::vec3(100.0f, 100.0f, 20.5f));
    EXPECT_EQ(m.block().vertices, before);
    for (std::uint8_t f : m.block().pointMaterial)
        ASSERT_EQ(f, 100);
}

TEST(TerrainKnifeProto, SmallKnifeOnAGridPointTrimsTheFourCellsAroundIt)
{
    // Radius 20 is fixed; a knife 19.4 above a point cuts a circle of
    // radius sqrt(20^2 - 19.4^2) = 4.86 into the sheet. For r = 0.6 at the
    // sheet use the block directly.
    MeshTerrainManager m;
    BlockNodeDisplay& b = m.block();
    const glm::vec3 c(50.0f, 60.0f, 0.0f);
    const std::vector<float> before = b.vertices;
    for (int y = 58; y <= 61; ++y)
        for (int x = 48; x <= 51; ++x)
            b.updateGeometry(glm::vec3(x, y, 0), c, 0.6f);
    // Cell (50, 60) has A on the point: V0 slides up the left edge, V1
    // right along the bottom, both to 0.6 from the corner.
    EXPECT_LT(glm::length(cellVertex(b, 50, 60, 0) - glm::vec3(50.0f, 60.6f, 0.0f)), 1e-5f);
    EXPECT_LT(glm::length(cellVertex(b, 50, 60, 1) - glm::vec3(50.6f, 60.0f, 0.0f)), 1e-5f);
    EXPECT_LT(glm::length(cellVertex(b, 49, 60, 2) - glm::vec3(49.4f, 60.0f, 0.0f)), 1e-5f);
    EXPECT_LT(glm::length(cellVertex(b, 49, 59, 4) - glm::vec3(50.0f, 59.4f, 0.0f)), 1e-5f);
    EXPECT_LT(glm::length(cellVertex(b, 50, 59, 6) - glm::vec3(50.6f, 60.0f, 0.0f)), 1e-5f);
    // Only those four cells changed, each in the two copies of one corner.
    int changedCells = 0;
    for (int y = 58; y <= 61; ++y)
        for (int x = 48; x <= 51; ++x) {
            int moved = 0;
            for (int k = 0; k < 8; ++k)
                moved += cellVertex(b, x, y, k) != cornerOf(x, y, k) ? 1 : 0;
            if (moved) {
                ++changedCells;
                EXPECT_EQ(moved, 2) << x << "," << y;
            }
        }
    EXPECT_EQ(changedCells, 4);
    EXPECT_EQ(b.pointMaterial[60 * 400 + 50], 0);
    EXPECT_EQ(b.pointMaterial[60 * 400 + 51], 100);
    // A second pass moves nothing: the corner is cut already and the
    // vertices never move back.
    const std::vector<float> once = b.vertices;
    for (int y = 58; y <= 61; ++y)
        for (int x = 48; x <= 51; ++x)
            b.updateGeometry(glm::vec3(x, y, 0), c, 0.6f);
    EXPECT_EQ(b.vertices, once);
}

TEST(TerrainKnifeProto, CellWithFourCornersInsideDrops)
{
    MeshTerrainManager m;
    BlockNodeDisplay& b = m.block();
    // Radius 1 around the middle of cell (10, 10): the corners lie 0.707 away.
    b.updateGeometry(glm::vec3(10, 10, 0), glm::vec3(10.5f, 10.5f, 0.0f), 1.0f);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(cellVertex(b, 10, 10, k), cornerOf(10, 10, k) - glm::vec3(0, 0, 1)) << k;
    for (int p : {10 * 400 + 10, 10 * 400 + 11, 11 * 400 + 10, 11 * 400 + 11})
        EXPECT_EQ(b.pointMaterial[p], 0);
}

TEST(TerrainKnifeProto, MoveCutsAPocketAndUploadsOnce)
{
    MeshTerrainManager m;
    BlockNodeDisplay& b = m.block();
    b.positions->pendingUploads.clear();
    m.moveKnifeDir(glm::vec3(100.0f, 100.0f, 0.0f));
    // Deep inside: dropped. Far outside: untouched.
    EXPECT_EQ(cellVertex(b, 100, 100, 0).z, -1.0f);
    EXPECT_EQ(cellVertex(b, 130, 100, 0), cornerOf(130, 100, 0));
    EXPECT_EQ(b.positions->pendingUploads.size(), 1u);
    // Cells outside the sheet are ignored (the knife at the origin reaches
    // negative cells).
    MeshTerrainManager edge;
    edge.moveKnifeDir(glm::vec3(0.0f));
    EXPECT_EQ(cellVertex(edge.block(), 0, 0, 0).z, -1.0f);
}
