// Meshes read as polygons and flattened triangles in the active work
// coordinate system, and the meshes of the first offset rings.
#include "tests/support/EngineScene.h"
#include "tests/toolpath/engine/EngineMeshes.h"
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>
#include <vector>

namespace {

using enginetest::lineMesh;
using enginetest::Points;
using enginetest::rectangleMesh;
using enginetest::triangleMesh;

// The fixture joins a scene, which receives the meshes, to a generator that reads them back as
// polygons or flattened triangles. Some readers return their result, while others leave it in the
// generator's public members polygons, bounds and firstRingMeshes. Several tests therefore call
// the same generator repeatedly and check that a later call does not carry over what an earlier
// one left.
class MeshToPolygons : public ::testing::Test
{
protected:
    // Puts a root mesh into the scene and returns it for further set-up. Child meshes are attached
    // to their parent with add() instead and do not go through here.
    Mesh* own(Mesh* mesh)
    {
        world.scene.addToCoordinate(mesh);
        return mesh;
    }

    // Has to come before the generator, whose initialiser takes the address of the scene.
    brenwick::test::EngineScene world;
    PathGenerator generator{&world.scene};
};

TEST_F(MeshToPolygons, LineMeshOutlines)
{
    Mesh* triangle = own(lineMesh({{0, 0}, {4, 0}, {0, 3}}));
    const glm::polygon outline = generator.getLineClipper(triangle, true);
    // Three points come back as four: the outline is closed by repeating its first point.
    EXPECT_EQ(outline.points, (Points{{0, 0}, {4, 0}, {0, 3}, {0, 0}}));
    EXPECT_TRUE(outline.closed);
    // Reading an outline also sets the generator's bounds, here from the corner at (4, 0).
    EXPECT_FLOAT_EQ(generator.bounds.max.x, 4.0f);

    // A node with two line children: the last outline, or both.
    auto* group = own(new Mesh("group", nullptr, MeshType::Model));
    group->add(rectangleMesh(0, 0, 1, 1));
    group->add(rectangleMesh(5, 5, 1, 1));
    EXPECT_EQ(generator.getLineClipper(group, true).points.front(), glm::dvec2(5, 5));
    // This form returns nothing; the outlines are left in generator.polygons.
    generator.getLinesClipper({group});
    EXPECT_EQ(generator.polygons.size(), 2u);

    // A line mesh with a line child: its own outline, or both.
    Mesh* parent = own(rectangleMesh(0, 0, 10, 10));
    parent->add(rectangleMesh(2, 2, 1, 1));
    // Four corners and the repeated first one. The child's outline would also have five points, so
    // the next line checks where it starts.
    EXPECT_EQ(generator.getLineClipper(parent, true).points.size(), 5u);
    EXPECT_EQ(generator.getLineClipper(parent, true).points.front(), glm::dvec2(0, 0));
    // Two outlines from the parent and its child plus one triangle. The two from the group are
    // gone, as each call starts a new list.
    generator.getLinesClipper({parent, triangle});
    EXPECT_EQ(generator.polygons.size(), 3u);

    // Nothing to read: the empty polygon.
    auto* bare = own(new Mesh("bare", nullptr, MeshType::Model));
    EXPECT_TRUE(generator.getLineClipper(bare, true).points.empty());
    EXPECT_TRUE(generator.getLineClipper(nullptr, true).points.empty());
    // A call that finds nothing still clears the polygons and bounds of the call before.
    generator.getLinesClipper({bare});
    EXPECT_TRUE(generator.polygons.empty());
    EXPECT_TRUE(generator.bounds.isEmpty());
}

TEST_F(MeshToPolygons, ActiveSystemOrRawCoordinates)
{
    Mesh* square = own(rectangleMesh(0, 0, 2, 2));
    square->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(10, 20, 0)), true);
    AxisNodeMesh* node = world.scene.getCoordinateById(world.coordinateId);
    node->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0)), true);
    // Placed again after the node has moved, so that the square's world position is known: its
    // corner is at (13, 20) whatever the node's move did to it.
    square->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(13, 20, 0)), true);
    // The node stands at x 3, so world x 13 reads as 10 in its system.
    EXPECT_EQ(generator.getLineClipper(square, true).points.front(), glm::dvec2(10, 20));
    // With the flag false no transform is applied and the stored coordinates come back.
    EXPECT_EQ(generator.getLineClipper(square, false).points.front(), glm::dvec2(0, 0));

    // Without an active system the world is used.
    world.scene.currentCoordinateId.clear();
    EXPECT_EQ(generator.getLineClipper(square, true).points.front(), glm::dvec2(13, 20));
}

TEST_F(MeshToPolygons, TrianglesOfSelectedFaces)
{
    // Four triangles; their corners carry faces (7,7,7), (3,3,7), (3,3,3)
    // and (5,5,5).
    std::vector<glm::vec3> corners;
    std::vector<float> faces;
    const float faceOf[4][3] = {{7, 7, 7}, {3, 3, 7}, {3, 3, 3}, {5, 5, 5}};
    for (int t = 0; t < 4; ++t)
        for (int c = 0; c < 3; ++c) {
            // Triangle t covers x from 10t to 10t + 2, so the bounds at the end reveal which
            // triangles were read.
            corners.emplace_back(t * 10 + c, c == 2 ? 1 : 0, 1.5f);
            faces.push_back(faceOf[t][c]);
        }
    std::vector<uint32_t> indices(12);
    // No corner is shared, which lets a single triangle carry different faces at its corners.
    for (uint32_t i = 0; i < 12; ++i)
        indices[i] = i;
    Mesh* step = own(triangleMesh(corners, indices, MeshType::StepModel, faces));

    auto triangles = [&](Mesh* mesh) {
        glm::AABB box;
        // The result is a flat list with three points per triangle.
        return generator.getTrianglesClipperPositive(mesh, box, true).size() / 3;
    };
    EXPECT_EQ(triangles(step), 4u); // no selection: all
    step->pickedFace = 7;
    // Only (7,7,7) is kept. The triangle (3,3,7) touches face 7 with one corner, and that is not
    // enough.
    EXPECT_EQ(triangles(step), 1u);
    step->selectedFaces = {3, 7};
    EXPECT_EQ(triangles(step), 3u); // faces 3 and 7, the mixed one too
    Mesh* model = own(triangleMesh(corners, indices, MeshType::Model, faces));
    model->pickedFace = 7;
    EXPECT_EQ(triangles(model), 4u); // a plain model is never filtered

    // A fresh box, so that it holds just the triangles kept by the selection {3, 7}.
    glm::AABB box;
    const std::vector<glm::dvec2> kept = generator.getTrianglesClipperPositive(step, box, true);
    EXPECT_EQ(kept.front(), glm::dvec2(0, 0));
    EXPECT_FLOAT_EQ(box.max.z, 1.5f);
    // The third triangle ends at 2 * 10 + 2 = 22. The fourth, of face 5, would have stretched the
    // box to 32.
    EXPECT_FLOAT_EQ(box.max.x, 22.0f);

    // An index list that ends inside a triangle.
    Mesh* broken = own(triangleMesh(corners, {0, 1, 2, 3}, MeshType::Model));
    EXPECT_THROW(generator.getTrianglesClipperPositive(broken, box, true), std::out_of_range);
    EXPECT_THROW(generator.getTrianglesClipperPositiveVisibleModel(broken, box), std::out_of_range);
    // This reader returns one point per index and does not group them, so four indices are fine.
    // It still checks their range, as the next mesh shows.
    EXPECT_EQ(generator.getTrianglesClipper(broken, true).size(), 4u);
    Mesh* wild = own(triangleMesh(corners, {0, 1, 99}, MeshType::Model));
    EXPECT_THROW(generator.getTrianglesClipper(wild, true), std::out_of_range);
}

TEST_F(MeshToPolygons, HiddenMeshesGiveNoTriangles)
{
    const std::vector<glm::vec3> corners{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Mesh* parent = own(triangleMesh(corners, {0, 1, 2}, MeshType::Model));
    Mesh* child = triangleMesh(corners, {0, 1, 2}, MeshType::Model);
    parent->add(child);
    glm::AABB box;
    // The reader walks down into children: three points from the parent and three from the child.
    EXPECT_EQ(generator.getTrianglesClipperPositiveVisibleModel(parent, box).size(), 6u);
    child->show(false);
    EXPECT_EQ(generator.getTrianglesClipperPositiveVisibleModel(parent, box).size(), 3u);
    child->show(true);
    parent->show(false);
    // The child itself is shown again here, but a hidden ancestor hides it as well.
    EXPECT_TRUE(generator.getTrianglesClipperPositiveVisibleModel(child, box).empty());
    EXPECT_TRUE(generator.getTrianglesClipperPositiveVisibleModel(nullptr, box).empty());
}

TEST_F(MeshToPolygons, FirstRingMeshes)
{
    generator.genFirstClinestoMeshes(); // no result holder: nothing
    EXPECT_TRUE(generator.firstRingMeshes.empty());

    generator.pathHelper = std::make_shared<PathHelper>();
    // Four rings that cover the cases: several points, none, a single point and a single segment.
    generator.pathHelper->firstClines = {
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5}}, {}, {{2, 2}}, {{3, 3}, {4, 3}}};
    generator.genFirstClinestoMeshes();
    // The empty ring makes no mesh, so the indices below no longer match the ring list: mesh 1 is
    // the single point and mesh 2 the segment.
    ASSERT_EQ(generator.firstRingMeshes.size(), 3u);
    const Mesh* ring = generator.firstRingMeshes[0];
    EXPECT_EQ(ring->name, "tempmesh");
    EXPECT_EQ(ring->kind, MeshType::Vector2D);
    EXPECT_EQ(ring->geometry->position.data.size(), 8u); // four segments, no closing one
    EXPECT_EQ(ring->geometry->position.data.back(), glm::vec3(0, 0.5f, 0));
    // Even a lone point fills one segment pair, so the mesh never holds half a segment.
    EXPECT_EQ(generator.firstRingMeshes[1]->geometry->position.data.size(), 2u);
    EXPECT_EQ(generator.firstRingMeshes[2]->geometry->position.data.size(), 2u);
    EXPECT_EQ(world.scene.getMeshById(ring->uuid), nullptr); // not in the scene
}

} // namespace
