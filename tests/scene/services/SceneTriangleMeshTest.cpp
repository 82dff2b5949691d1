// The selection collected into one welded world-space mesh, and a record
// turned back into a scene node.
#include "scene/services/SceneTriangleMesh.h"

#include "render/core/Geometry.h"
#include "render/core/Material.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

using Utility::GeometryHelper::CollectSelectedWorldTriangleMesh;
using Utility::GeometryHelper::CreateTriangleMesh;
using Utility::GeometryHelper::TriangleMesh;

namespace {

// The unit square at the origin as two triangles.
Mesh* unitSquare()
{
    return MeshHelper::createMeshFrom({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                      {0, 1, 2, 0, 2, 3}, {}, {});
}

} // namespace

TEST(TriangleMeshScene, SelectionWeldedIntoOneWorldMesh)
{
    Scene scene;
    Mesh* left = unitSquare();
    Mesh* right = unitSquare();
    // One unit to the right, this square's left edge falls on the first one's right edge. The
    // corners (1, 0, 0) and (1, 1, 0) then occur twice and must be welded.
    right->setTransform(glm::translate(glm::mat4(1.0f), {1, 0, 0}), false);
    // A child under a moved parent: its corners come out in world space.
    auto* parent = new Mesh(std::string(), nullptr, MeshType::Model);
    parent->setTransform(glm::translate(glm::mat4(1.0f), {0, 5, 0}), false);
    Mesh* child = unitSquare();
    parent->add(child);
    // Lines contribute nothing.
    Mesh* lines = MeshHelper::createCube({0, 0, 0}, {1, 1, 1}, {1, 1, 1});
    scene.layers["a"] = {left, right, parent, lines};
    // The child is not listed itself, so its triangles can be reached only through the selected
    // parent. The null entry has to be skipped without ending the walk.
    scene.selectedMeshes = {left, nullptr, right, parent, lines};

    const TriangleMesh mesh = CollectSelectedWorldTriangleMesh(&scene);
    // 4 + 4 corners, two shared along x = 1, then the child's 4.
    EXPECT_EQ(mesh.vertices.size(), 10u);
    // Three squares of two triangles each; welding reduces vertices but must not drop triangles.
    EXPECT_EQ(mesh.triangles.size(), 6u);
    // Welding must not merge two corners of one triangle, which would leave it without area.
    for (const glm::uvec3& t : mesh.triangles) {
        EXPECT_NE(t.x, t.y);
        EXPECT_NE(t.y, t.z);
        EXPECT_NE(t.x, t.z);
    }
    // The first two squares fill vertices 0 to 5, so the child starts at 6 and index 8 is its
    // third corner: (1, 1, 0) raised by 5 in y.
    EXPECT_EQ(mesh.vertices[8], glm::vec3(1, 6, 0)) << "child moved by its parent";

    // A null scene and an empty selection both give an empty record, not an error.
    EXPECT_TRUE(CollectSelectedWorldTriangleMesh(nullptr).vertices.empty());
    scene.selectedMeshes.clear();
    EXPECT_TRUE(CollectSelectedWorldTriangleMesh(&scene).triangles.empty());
}

TEST(TriangleMeshScene, RecordBecomesAFlatColouredNode)
{
    TriangleMesh record;
    // The fourth vertex belongs to no triangle, which tests what normal such a vertex gets.
    record.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
    record.triangles = {{0, 1, 2}};
    // The caller owns the node returned, hence the unique_ptr.
    std::unique_ptr<Mesh> node(CreateTriangleMesh(record, {0.1f, 0.8f, 0.9f}, "convexhull"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name, "convexhull");
    EXPECT_EQ(node->kind, MeshType::Model);
    EXPECT_EQ(node->geometry->drawMode, Geometry::kTriangles);
    EXPECT_EQ(node->geometry->indices.data, (std::vector<uint32_t>{0, 1, 2}));
    // The corners run counter-clockwise in the xy plane, so the edges (1, 0, 0) and (0, 1, 0)
    // cross to +z.
    EXPECT_EQ(node->geometry->normal.data[0], glm::vec3(0, 0, 1));
    // There is no face to take a direction from here, so a fixed unit vector is expected rather
    // than a zero or NaN normal.
    EXPECT_EQ(node->geometry->normal.data[3], glm::vec3(0, 1, 0)) << "unused vertex";
    EXPECT_EQ(node->material->currentColor, glm::vec3(0.1f, 0.8f, 0.9f));

    // An empty record gives null, so callers have to check before using the node.
    EXPECT_EQ(CreateTriangleMesh(TriangleMesh{}, {1, 1, 1}, "x"), nullptr);
    TriangleMesh bad = record;
    // With four vertices the highest valid index is 3, so 4 is the first one out of range. One bad
    // triangle rejects the whole record, although the first triangle is valid.
    bad.triangles.push_back({0, 1, 4});
    EXPECT_EQ(CreateTriangleMesh(bad, {1, 1, 1}, "x"), nullptr) << "index beyond the vertices";
}
