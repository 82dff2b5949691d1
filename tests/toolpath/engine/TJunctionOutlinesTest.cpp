// Outlines of meshes whose triangles meet at T-junctions: a corner on the
// middle of a neighbour's edge left a slit in the boundary, the loops ran
// through it, and a gear's outline fell into wedges (its 3D Contour cut
// across the part along a spoke).

#include "tests/toolpath/engine/MeshFixtures.h"

#include "tests/support/EngineScene.h"
#include "tests/support/shapes/TJunctionTops.h"
#include "toolpath/engine/BoundaryEdges.h"
#include "toolpath/engine/PathGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using brenwick::test::shapes::facingTop;
using brenwick::test::shapes::FacingTop;
using brenwick::test::shapes::withTJunctions;
using MeshContours::DirectedEdge;

TEST(TJunctionEdges, EdgesAreSplitAtTheEndsOnThemAndThePiecesCancel)
{
    struct Case
    {
        const char* name;
        std::vector<glm::dvec3> positions;
        std::vector<DirectedEdge> edges;
        std::vector<DirectedEdge> left;
    };
    // a = 0, b = 1 along x; the other points lie on or beside a-b.
    const glm::dvec3 a(0, 0, 0), b(10, 0, 0);
    const std::vector<Case> cases = {
        {"a corner on the reverse edge: the slit closes",
         {a, b, {4, 0, 0}},
         {{0, 2}, {2, 1}, {1, 0}},
         {}},
        {"corners from both sides at different points",
         {a, b, {3, 0, 0}, {7, 0, 0}},
         {{0, 2}, {2, 1}, {1, 3}, {3, 0}},
         {}},
        {"a point beside the edge is no corner on it",
         {a, b, {4, 0.001, 0}},
         {{0, 2}, {2, 1}, {1, 0}},
         {{0, 2}, {1, 0}, {2, 1}}},
        {"a point on the line past its end is no corner on it",
         {a, b, {12, 0, 0}},
         {{1, 2}, {0, 1}},
         {{0, 1}, {1, 2}}},
        {"in space: a corner off the plane below the edge is none",
         {a, {10, 0, 4}, {5, 0, 0.5}},
         {{0, 2}, {2, 1}, {1, 0}},
         {{0, 2}, {1, 0}, {2, 1}}},
        {"a float midpoint far from the origin",
         {{1234.5, -876.25, 312},
          {1240.125, -870.5, 318.75},
          glm::dvec3(0.5f * (glm::vec3(1234.5f, -876.25f, 312.0f) +
                             glm::vec3(1240.125f, -870.5f, 318.75f)))},
         {{0, 2}, {2, 1}, {1, 0}},
         {}},
        {"an edge with two corners on it, one beyond",
         {a, b, {2, 0, 0}, {6, 0, 0}, {12, 0, 0}},
         {{1, 0}, {0, 2}, {2, 3}, {3, 1}, {1, 4}},
         {{1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshContours::EdgeCounts counts;
        for (const auto& [from, to] : c.edges)
            MeshContours::addCancellingEdge(counts, from, to);
        EXPECT_EQ(MeshContours::splitAtTJunctions(c.positions, counts), c.left);
    }
}

class FacingLoopsOverTJunctions : public ::testing::Test
{
protected:
    std::vector<double> loopAreas(Mesh* mesh)
    {
        glm::AABB box;
        std::vector<double> areas;
        for (const auto& loop :
             generator.getPositiveTriangleBoundaryPoints(mesh, box, {0, 0, 1}, true))
            areas.push_back(meshfixture::signedArea(loop));
        std::sort(areas.begin(), areas.end());
        return areas;
    }

    // The absolute areas of the outline meshes the projection makes.
    std::vector<double> outlineAreas(Mesh* mesh, PathGenerator::ProjectContourFilter filter)
    {
        std::vector<double> areas;
        for (const Mesh* made :
             generator.generateContour2DByProjectMesh_DozIr({mesh}, {1, 0, 0}, true, filter)) {
            std::vector<glm::vec3> ring;
            for (std::size_t k = 0; k < made->geometry->position.data.size(); k += 2)
                ring.push_back(made->geometry->position.data[k]);
            areas.push_back(std::abs(meshfixture::signedArea(ring)));
        }
        return areas;
    }

    brenwick::test::EngineScene fixture;
    PathGenerator generator{&fixture.scene};
};

// Over seeded toothed rings, discs and holed height-field plates, split at
// T-junctions: one loop for the outline and one for each hole, of the
// areas they have by construction, and the largest outline the whole part.
TEST_F(FacingLoopsOverTJunctions, EveryShapeKeepsItsOutlineAndHoles)
{
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        const FacingTop shape = facingTop(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << shape.description);
        std::unique_ptr<Mesh> split(meshfixture::triangleMesh(withTJunctions(shape.corners, seed)));
        ASSERT_GT(split->geometry->indices.data.size(), shape.corners.size());
        const std::vector<double> areas = loopAreas(split.get());
        ASSERT_EQ(areas.size(), shape.loopAreas.size());
        for (std::size_t k = 0; k < areas.size(); ++k)
            EXPECT_NEAR(areas[k], shape.loopAreas[k], 1e-4 * std::abs(shape.outlineArea));

        const std::vector<double> largest = outlineAreas(split.get(), PathGenerator::LargestOnly);
        ASSERT_EQ(largest.size(), 1u);
        EXPECT_NEAR(largest[0], shape.outlineArea, 0.005 * shape.outlineArea);
        EXPECT_EQ(outlineAreas(split.get(), PathGenerator::All).size(), shape.loopAreas.size());
    }
}

} // namespace
