// Conversions between polygons, contours, outline and preview meshes, and
// STL models. The meshes made are the caller's and belong to no scene.

#include "tests/toolpath/slicing/SlicerSceneFixtures.h"
#include "tests/toolpath/slicing/SlicingFixtures.h"
#include "toolpath/slicing/MeshSlicer.h"

#include "geometry/StlModel.h"
#include "render/core/MatcapMaterial.h"
#include "scene/GCodeGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <stdexcept>

using namespace slicingtest;

namespace {

using MeshPtr = std::unique_ptr<Mesh>;

// Takes over the raw pointers, so the meshes are freed even when a fatal assertion leaves the
// test. The list passed in must not be deleted or wrapped a second time.
std::vector<MeshPtr> owned(const std::vector<Mesh*>& meshes)
{
    std::vector<MeshPtr> out;
    for (Mesh* m : meshes)
        out.emplace_back(m);
    return out;
}

// Four corners with the first not repeated, so any closing point in a result was added by the
// conversion.
const glm::polygon kSquare = polygonOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}});

void expectOutlineMesh(const Mesh& mesh)
{
    EXPECT_EQ(mesh.kind, MeshType::Vector2D);
    EXPECT_EQ(mesh.name, "cubeMesh");
    EXPECT_EQ(*mesh.typeText, "cubeMesh");
    EXPECT_NE(dynamic_cast<MatcapMaterial*>(mesh.material.get()), nullptr);
    EXPECT_EQ(mesh.getPosLocal(), glm::vec3(0.0f));
    EXPECT_TRUE(mesh.geometry->indices.data.empty());
    EXPECT_TRUE(mesh.geometry->normal.data.empty());
    // A fatal assertion in a helper returns only from the helper. It guards the dereference below,
    // but the calling test goes on.
    ASSERT_NE(mesh.boundingMesh, nullptr);
    EXPECT_EQ(mesh.boundingMesh->name, mesh.uuid + "_boundingbox");
}

} // namespace

TEST(SlicerConversions, PolygonsBecomeOutlineOrPreviewMeshes)
{
    // The empty polygon is there to show that it still gets a mesh, so results keep the index of
    // their polygon.
    auto outline = owned(MeshSlicer::polygonsToMeshs({kSquare, glm::polygon()}, false));
    ASSERT_EQ(outline.size(), 2u);
    expectOutlineMesh(*outline[0]);
    EXPECT_EQ(outline[0]->geometry->position.data,
              std::vector<glm::vec3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
    // A polygon without points is the point (0, 0).
    EXPECT_EQ(outline[1]->geometry->position.data, std::vector<glm::vec3>(2, glm::vec3(0)));

    auto preview = owned(MeshSlicer::polygonsToMeshs({kSquare, glm::polygon()}, true));
    ASSERT_EQ(preview.size(), 2u);
    const Mesh& lines = *preview[0];
    EXPECT_EQ(lines.kind, MeshType::Toolpath);
    EXPECT_EQ(lines.name, "gcode_polyline");
    ASSERT_NE(dynamic_cast<GCodeGeometry*>(lines.geometry.get()), nullptr);
    const std::vector<glm::vec3> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Vertices come in pairs, one pair per segment. The ring is walked around and then one edge
    // further, so n points give 2 * (n + 1) vertices: 10 for the square.
    EXPECT_EQ(lines.geometry->position.data,
              std::vector<glm::vec3>({p[0], p[1], p[1], p[2], p[2], p[3], p[3], p[0], p[0], p[1]}));
    const auto& colours = lines.geometry->color.data;
    ASSERT_EQ(colours.size(), 10u);
    // The colour itself is not fixed. It only has to be the same along the whole line, with each
    // channel in [0, 1).
    for (const glm::vec3& c : colours) {
        EXPECT_EQ(c, colours.front());
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(c[k], 0.0f);
            EXPECT_LT(c[k], 1.0f);
        }
    }
    // Two segments, as the same count gives for a single point: 2 * (1 + 1) = 4.
    EXPECT_EQ(preview[1]->geometry->position.data.size(), 4u);
}

TEST(SlicerConversions, OutlineMeshOfAPolygon)
{
    MeshSlicer slicer;
    // Here the ring is not closed: three points stay three vertices, where polygonsToMeshs repeats
    // the first point. An empty polygon also differs, as it throws instead of becoming a point.
    MeshPtr triangle(slicer.GetMeshByPolygon(polygonOf({{0, 0}, {2, 0}, {0, 2}})));
    expectOutlineMesh(*triangle);
    EXPECT_EQ(triangle->geometry->position.data.size(), 3u);
    EXPECT_THROW(slicer.GetMeshByPolygon(glm::polygon()), std::out_of_range);
}

TEST(SlicerConversions, ContoursBecomeMeshesNearestFirst)
{
    // Not const, because the call sorts the contours inside this list.
    std::vector<std::vector<struct Contour>> planes = {
        {contour(square(0, 0, 1, 1, true, 6)), contour(square(3, 4, 5, 6)),
         contour({{9, 9, 0}, {10, 9, 0}, {10, 9, 0}, {10, 10, 0}}), contour({})},
        {},
    };
    const auto meshes = MeshSlicer::ContoursToMeshs(planes);
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_TRUE(meshes[1].empty());
    ASSERT_EQ(meshes[0].size(), 3u); // the contour without points makes none
    // Only the first plane's meshes need an owner; the second list was just found empty.
    std::vector<MeshPtr> keep = owned(meshes[0]);
    // (3, 4, 0) lies 5 from the origin, (0, 0, 6) 6: the caller's list is
    // reordered too.
    EXPECT_EQ(planes[0][0].points.front(), glm::vec3(3, 4, 0));
    // Height counts in the distance. By x and y alone this square would touch the origin and come
    // first.
    EXPECT_EQ(planes[0][1].points.front(), glm::vec3(0, 0, 6));
    // The contour without points is sorted behind the others, so the meshes still match the
    // leading contours by index.
    EXPECT_TRUE(planes[0].back().points.empty());
    // A closed ring of four corners and an open run of four points both
    // give five vertices; a repeated point is kept once, z is dropped.
    EXPECT_EQ(keep[0]->geometry->position.data.size(), 5u);
    EXPECT_EQ(keep[1]->geometry->position.data.size(), 5u);
    EXPECT_EQ(keep[1]->geometry->position.data.front(), glm::vec3(0, 0, 0));
    // Four points with one repeat leave three, and the closing point makes four again.
    EXPECT_EQ(keep[2]->geometry->position.data,
              std::vector<glm::vec3>({{9, 9, 0}, {10, 9, 0}, {10, 10, 0}, {9, 9, 0}}));
    for (const MeshPtr& m : keep)
        expectOutlineMesh(*m);
}

TEST(SlicerConversions, PolygonsAndContoursConvertIntoEachOther)
{
    // The second polygon is empty and is dropped, so here result indices need not match those of
    // the input.
    const auto contours =
        MeshSlicer::polygonsToCountours({polygonOf({{0, 0}, {1, 0}, {0, 1}}), {}}, 2.5);
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0].points,
              std::vector<glm::vec3>({{0, 0, 2.5f}, {1, 0, 2.5f}, {0, 1, 2.5f}, {0, 0, 2.5f}}));

    // The input ring already ends on its first point, yet another closing point is added: four
    // points become five.
    const auto polygons = MeshSlicer::CountoursToPolygons(
        {contour({{0.1f, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0.1f, 0, 3}}), contour({})});
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(polygons[0].points.size(), 5u);
    // The expected value is the float widened to double, about 0.1000000015. Comparing with the
    // double 0.1 would fail.
    EXPECT_EQ(polygons[0].points.front(), glm::dvec2(double(0.1f), 0.0));
    EXPECT_EQ(polygons[0].points.back(), polygons[0].points.front());
    // Only the points are filled in. Flags and bounds stay empty, and closed stays false although
    // the last point repeats the first, so callers can't rely on these fields.
    EXPECT_TRUE(polygons[0].flags.empty());
    EXPECT_TRUE(polygons[0].bounds.isEmpty());
    EXPECT_FALSE(polygons[0].closed);
}

TEST(SlicerConversions, StlModelsBecomeMeshesWithUnitNormals)
{
    struct Case
    {
        Point3D p, q, r;
        Vector3D stored;
        glm::vec3 normal;
    };
    // The stored normals are, in turn, too long, nearly zero, zero and zero. The third case must
    // take its normal from the corners: (0, 1, 0) x (1, 0, 0) = (0, 0, -1). In the last the
    // corners coincide and give no direction, so +z is expected.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {0, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1e-13}, {0, 0, 1}},
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, -1}},
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}},
    };
    StlModel model;
    for (const Case& c : cases)
        model.triangles.emplace_back(c.p, c.q, c.r, c.stored);
    MeshSlicer slicer;
    MeshPtr mesh(slicer.StlModelToMesh(model));
    const Geometry& g = *mesh->geometry;
    ASSERT_EQ(g.position.data.size(), 12u);
    ASSERT_EQ(g.normal.data.size(), 12u);
    ASSERT_EQ(g.indices.data.size(), 12u);
    // Triangles share no vertices, so indices simply count up and i / 3 is the triangle that
    // vertex i belongs to.
    for (uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(g.indices.data[i], i);
        EXPECT_EQ(g.normal.data[i], cases[i / 3].normal) << i;
    }
    // Vertex 4 is the second corner of the second triangle, which shows that corner order is kept.
    EXPECT_EQ(g.position.data[4], glm::vec3(1, 0, 0));
    EXPECT_EQ(g.drawMode, Geometry::kTriangles);
    EXPECT_EQ(mesh->kind, MeshType::Model);
    EXPECT_EQ(mesh->material, nullptr);
    EXPECT_EQ(mesh->name, mesh->uuid);

    EXPECT_THROW(slicer.StlModelToMesh(StlModel()), std::out_of_range);
}
