/*
 * Builds cutting planes of chosen sizes and checks how a round cutter lowers or trims their nodes.
 * Points carry cut flags, while each node between four points owns eight vertices; the tests read
 * both after initializeDPlane, a direct updateNodeGeometry call or moveknife. The sheet functions
 * for exit points and pushing are also tested alone on a unit sphere.
 */
#include "simulation/prototypes/MCHelper.h"
#include "simulation/prototypes/SheetTrim.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

MCHelper planeHelperOn(float x, float y, float z = 10.0f)
{
    return MCHelper([=] { return glm::AABB(glm::vec3(0.0f), glm::vec3(x, y, z)); });
}

glm::vec3 nodeVertex(const MCHelper& h, int x, int y, int k)
{
    // A row has planeW - 1 nodes of eight vertices, so on a plane 10 points wide node (5, 4)
    // starts at 8 * (9 * 4 + 5) = 328. Vertices 2c and 2c + 1 are the two copies of corner c.
    return h.vertices[std::size_t(8 * ((h.planeW - 1) * y + x) + k)].position;
}

} // namespace

TEST(McDPlane, ThreeByThreePlane)
{
    MCHelper h = planeHelperOn(3, 3);
    EXPECT_FALSE(h.enabled);
    EXPECT_EQ(h.knifePos, glm::vec3(0, 0, 64));
    h.initializeDPlane();
    EXPECT_EQ(h.vertices.size(), 32u);
    EXPECT_EQ(h.indices.size(), 72u);
    EXPECT_EQ(h.cutFlags.size(), 9u);
    EXPECT_EQ(h.cutterPos, glm::vec3(20.5f, 3.0f, 0.0f));
    EXPECT_EQ(h.cutterRadius, 20.0f);
    // The first cut (radius 20 around (20.5, 3)) sinks all four nodes.
    EXPECT_EQ(nodeVertex(h, 1, 1, 4), glm::vec3(2, 2, -1));
    // Each of the four nodes has 72 / 4 = 18 indices and the second node's vertices start at 8, so
    // the value 9 is its vertex 1.
    EXPECT_EQ(h.indices[18], 9);
    // Before the plane (or below two points) there are no nodes.
    MCHelper thin = planeHelperOn(1, 5);
    thin.initializeDPlane();
    EXPECT_TRUE(thin.vertices.empty());
    EXPECT_EQ(thin.cutFlags.size(), 5u);
}

TEST(McDPlane, NodesFarOutsideStayAndNodesDeepInsideSink)
{
    MCHelper h = planeHelperOn(100, 60);
    h.initializeDPlane();
    EXPECT_EQ(h.vertices.size(), 99u * 59u * 8u);
    const float r = 20.0f, half = sheet::kHalfDiagonal;
    const glm::vec3 c(20.5f, 3.0f, 0.0f);
    for (int y = 0; y < 59; ++y)
        for (int x = 0; x < 99; ++x) {
            const float d = glm::length(glm::vec3(x + 0.5f, y + 0.5f, 0.0f) - c);
            const std::size_t first = std::size_t(8 * (99 * y + x));
            // The centre is then at least half a diagonal inside the rim, so all four corners are
            // under the cutter. Nodes between this limit and the outer one may be trimmed and are
            // left unchecked.
            if (d <= r - half) {
                for (int k = 0; k < 8; ++k) {
                    ASSERT_EQ(h.vertices[first + k].position.z, -1.0f) << x << "," << y;
                    ASSERT_EQ(h.vertices[first + k].normal, glm::vec3(0, 0, 1));
                }
                ASSERT_EQ(h.cutFlags[std::size_t(y * 100 + x)], 0);
            } else if (d >= r + half) {
                for (int k = 0; k < 8; ++k)
                    ASSERT_EQ(h.vertices[first + k].normal, glm::vec3(1, 1, 0)) << x << "," << y;
                ASSERT_EQ(h.vertices[first].position, glm::vec3(x, y, 0));
            }
        }
}

TEST(McDPlane, ExitPointAndPushRules)
{
    const glm::vec3 c(0.0f);
    // With no exit between the ends the result is one of the ends: the second when the segment
    // stops inside, otherwise the first.
    EXPECT_EQ(sheet::sphereExitPoint({0, 0, 0}, {2, 0, 0}, c, 1.0f), glm::vec3(1, 0, 0));
    EXPECT_EQ(sheet::sphereExitPoint({5, 5, 0}, {6, 5, 0}, c, 1.0f), glm::vec3(5, 5, 0)); // misses
    EXPECT_EQ(sheet::sphereExitPoint({0, 0, 0}, {0.5f, 0, 0}, c, 1.0f),
              glm::vec3(0.5f, 0, 0)); // ends inside
    EXPECT_EQ(sheet::sphereExitPoint({2, 0, 0}, {3, 0, 0}, c, 1.0f), glm::vec3(2, 0, 0)); // behind
    // Coincident ends: the first point.
    EXPECT_EQ(sheet::sphereExitPoint({0.2f, 0, 0}, {0.2f, 0, 0}, c, 1.0f), glm::vec3(0.2f, 0, 0));
    glm::vec3 a(0.5f, 0, 0), b(0, 0.25f, 0);
    sheet::pushOntoSphere(a, b, c, 1.0f);
    EXPECT_EQ(a, glm::vec3(1, 0, 0));
    EXPECT_EQ(b, glm::vec3(0, 1, 0));
    glm::vec3 centre(0.0f), other(0.5f, 0, 0);
    sheet::pushOntoSphere(centre, other, c, 1.0f);
    EXPECT_EQ(centre, glm::vec3(0.0f)); // no direction: it stays
    EXPECT_EQ(other, glm::vec3(1, 0, 0));
    glm::vec3 out(2, 0, 0), in(0.5f, 0, 0);
    sheet::pushOntoSphere(out, in, c, 1.0f);
    EXPECT_EQ(in, glm::vec3(0.5f, 0, 0)); // only when both lie inside
}

TEST(McDPlane, CornerExactlyOnTheRadiusIsOutside)
{
    // A flat plane of 10 x 10 points without the first cut.
    MCHelper fresh = planeHelperOn(10, 10);
    // The plane is set up by hand because initializeDPlane would make its first cut; the flags and
    // vertices filled in below must match this size.
    fresh.planeW = 10;
    fresh.planeH = 10;
    fresh.cutFlags.assign(100, 100);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 corners[4] = {
                    {x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
                fresh.vertices.push_back({corners[k / 2], glm::vec3(1, 1, 0)});
            }
    // Cutter of radius 1 centred on point (5, 4): its neighbours at exactly 1.
    fresh.cutterPos = glm::vec3(5.0f, 4.0f, 0.0f);
    // Of the node's corners (5, 4) is at distance 0, (6, 4) and (5, 5) at exactly 1 and (6, 5)
    // further out, so only a strict inside test cuts a single corner.
    fresh.cutterRadius = 1.0f;
    fresh.updateNodeGeometry({5, 4, 0});
    EXPECT_EQ(fresh.cutFlags[4 * 10 + 5], 0);   // the centre point
    EXPECT_EQ(fresh.cutFlags[4 * 10 + 6], 100); // exactly r away
    EXPECT_EQ(fresh.cutFlags[5 * 10 + 5], 100);
    // One corner inside: its copies slid to the rim, the others stayed.
    EXPECT_EQ(nodeVertex(fresh, 5, 4, 1), glm::vec3(6, 4, 0)); // exit at the far end: b
    // Vertex 1 is the copy of corner (5, 4) that slid along the edge; vertex 2 belongs to corner
    // (6, 4) and stayed.
    EXPECT_EQ(nodeVertex(fresh, 5, 4, 2), glm::vec3(6, 4, 0));
}

TEST(McDPlane, DisabledMoveChangesNothingAndEnabledMoveScales)
{
    MCHelper h = planeHelperOn(40, 20);
    h.initializeDPlane();
    const std::vector<MCVertex> before = h.vertices;
    const glm::vec3 knife = h.knifePos, cutter = h.cutterPos;
    h.moveknife({5, 0, 0});
    EXPECT_EQ(h.knifePos, knife);
    EXPECT_EQ(h.cutterPos, cutter);
    h.enabled = true;
    h.moveknife({5, 0, 0});
    EXPECT_EQ(h.knifePos, knife + glm::vec3(5, 0, 0));
    // The cutter follows at a fifth of the knife's step.
    EXPECT_EQ(h.cutterPos, cutter + glm::vec3(1, 0, 0));
    EXPECT_EQ(h.world->knife->pos, h.knifePos);
    EXPECT_NE(h.vertices.size(), 0u);
    // Normal (0, 0, 1) marks a lowered vertex. The old vertices are read with the same index, so a
    // move must keep the vertex count.
    int lowered = 0, wasLowered = 0;
    for (std::size_t i = 0; i < h.vertices.size(); ++i) {
        lowered += h.vertices[i].normal == glm::vec3(0, 0, 1) ? 1 : 0;
        wasLowered += before[i].normal == glm::vec3(0, 0, 1) ? 1 : 0;
    }
    EXPECT_GT(lowered, wasLowered);
}
