// Face patches of STEP model meshes, their neighbours and normals, and the
// conversions to one mesh and to STL models, on meshes made in code.

#include "toolpath/slicing/MeshSlicer.h"

#include "cad/step/TriangleData.h"
#include "geometry/StlModel.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using MeshPtr = std::unique_ptr<Mesh>;

// Builds a mesh from raw arrays, with one face id per vertex. The caller owns the returned
// pointer, and the tests hold it in a MeshPtr.
Mesh* meshOf(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices,
             const std::vector<float>& faceIds, int kind = MeshType::StepModel)
{
    auto* geometry = new Geometry();
    // An empty list leaves its buffer unset, so a test gets a mesh without positions, indices or
    // face ids by passing {}.
    if (!positions.empty())
        geometry->position.setData(positions);
    if (!indices.empty())
        geometry->indices.setData(indices);
    if (!faceIds.empty())
        geometry->face_id.setData(faceIds);
    return new Mesh(geometry, nullptr, kind);
}

// Two triangles of the unit square at height z, sharing the edge (1,0)-(0,1).
const std::vector<glm::vec3> kSquare = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
// Both triangles wind counter-clockwise seen from +z, so both face up.
const std::vector<uint32_t> kSquareIndices = {0, 1, 2, 1, 3, 2};

// The patches come back in the order the slicer made them. The tests index into that order, and
// neighbour lists refer to it too.
std::vector<TriangleData> patchesOf(const std::vector<Mesh*>& meshes)
{
    std::vector<TriangleData> patches;
    MeshSlicer::RecoverTriangleDatasFromMeshes(meshes, patches);
    return patches;
}

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Calls ComputeNormals on hand-made patches and compares vertex by vertex. A vertex normal is the
// normalised sum over the triangles that use the vertex.
TEST(FacePatches, NormalsSkipTrianglesWithoutAreaAndNeverGoNaN)
{
    struct Case
    {
        const char* what;
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> indices;
        std::vector<glm::vec3> expected;
    };
    // Where the sum has no direction, the expected normal falls back to (0, 0, 1): a vertex met
    // only by a zero-area triangle, two opposite windings, or a vertex in no triangle. In the last
    // case, vertices 0 and 1 take +z from one triangle and +y from the other, hence 0.7071 in
    // both, while vertices 2 and 3 keep the normal of their single triangle. The two areas are
    // equal, so this case does not tell area weighting from a plain average.
    const std::vector<Case> cases = {
        {"one counter-clockwise triangle faces up",
         {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
         {0, 1, 2},
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
        {"a zero-area triangle adds nothing; its lone vertex faces up",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}},
         {0, 2, 1, 0, 1, 3},
         {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 1}}},
        {"opposite triangles cancel to a zero sum",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {0, 1, 2, 0, 2, 1},
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
        {"a vertex of no triangle and an index past the vertices",
         {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}},
         {0, 1, 2, 0, 1, 9},
         {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"two faces of a corner average",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         {0, 1, 2, 0, 3, 1},
         {{0, 0.70710677f, 0.70710677f}, {0, 0.70710677f, 0.70710677f}, {0, 0, 1}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TriangleData patch;
        patch.vertices = c.vertices;
        patch.indices = c.indices;
        patch.normals = {{7, 7, 7}}; // replaced, not appended to
        patch.ComputeNormals();
        // One normal per vertex, including vertices that no triangle uses.
        ASSERT_EQ(patch.normals.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_TRUE(finite(patch.normals[i])) << i;
            EXPECT_NEAR(glm::length(patch.normals[i] - c.expected[i]), 0.0f, 1e-6f) << i;
        }
    }
}

TEST(FacePatches, WithoutFaceIdsAStepMeshIsOnePatchInWorldCoordinates)
{
    // A trailing incomplete triangle is left out; vertex 3 is met only there.
    MeshPtr mesh(meshOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {9, 9, 9}}, {0, 1, 2, 2, 3}, {}));
    // The matrix is set directly. Being a pure translation, it moves positions but leaves normals
    // alone.
    mesh->worldMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(10, 20, 30));
    const auto patches = patchesOf({mesh.get()});
    ASSERT_EQ(patches.size(), 1u);
    const TriangleData& p = patches[0];
    // Five indices hold one whole triangle, so vertex 3 at (9, 9, 9) must not reach the patch.
    // Exact comparison works because these small whole numbers have no rounding in float.
    EXPECT_EQ(p.vertices, std::vector<glm::vec3>({{10, 20, 30}, {12, 20, 30}, {10, 22, 30}}));
    EXPECT_EQ(p.indices, std::vector<uint32_t>({0, 1, 2}));
    // The mean of the three moved corners: x is (10 + 12 + 10) / 3 = 32/3 and y is (20 + 20 + 22)
    // / 3 = 62/3.
    EXPECT_NEAR(glm::length(p.centroid - glm::vec3(32.0f / 3, 62.0f / 3, 30)), 0.0f, 1e-5f);
    EXPECT_EQ(p.normals, std::vector<glm::vec3>(3, glm::vec3(0, 0, 1)));
    EXPECT_TRUE(p.neighbors.empty());
}

TEST(FacePatches, FaceIdsTruncateTowardZeroAndComeOutAscending)
{
    // Seven triangles, each on vertices of its own; the id of the first
    // vertex decides: 5, 2.9, 2.1, -0.5, 0.5, -3.7, and a NaN that no
    // integer holds counts as face 0.
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    std::vector<float> ids;
    const float firstIds[] = {5.0f, 2.9f, 2.1f, -0.5f, 0.5f, -3.7f, std::nanf("")};
    for (int t = 0; t < 7; ++t) {
        for (int k = 0; k < 3; ++k) {
            // Triangle t starts at x = 10 t with legs of length 1, so the triangles share no
            // position and the first x of a patch tells which triangle opened it.
            positions.emplace_back(10.0f * t + (k == 1), (k == 2), 0.0f);
            indices.push_back(static_cast<uint32_t>(3 * t + k));
            // The other two vertices carry an id that must not count.
            ids.push_back(k == 0 ? firstIds[t] : 100.0f);
        }
    }
    MeshPtr mesh(meshOf(positions, indices, ids));
    const auto patches = patchesOf({mesh.get()});
    // Faces -3, 0 (three triangles), 2 (two triangles), 5.
    ASSERT_EQ(patches.size(), 4u);
    // Face -3 opens with triangle 5 (x 50), face 0 with triangle 3, face 2 with triangle 1 and
    // face 5 with triangle 0. Rounding down instead would send -0.5 to face -1 and give five
    // patches.
    const std::vector<float> firstX = {50, 30, 10, 0};
    // Three vertices per triangle: face 0 gathers 0.5, -0.5 and the NaN, so it has nine.
    const std::vector<std::size_t> counts = {3, 9, 6, 3};
    for (std::size_t i = 0; i < patches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(patches[i].vertices.size(), counts[i]);
        EXPECT_EQ(patches[i].indices.size(), counts[i]);
        EXPECT_EQ(patches[i].vertices.front().x, firstX[i]);
    }
    EXPECT_EQ(patches[2].vertices[3].x, 20.0f); // 2.9 before 2.1, in triangle order
}

// Mixes two usable STEP meshes with a null pointer, another mesh kind, missing buffers, missing
// geometry and an index past the vertices. None of the latter may leave an empty patch behind.
TEST(FacePatches, OnlyUsableStepMeshesGivePatchesMeshByMesh)
{
    MeshPtr first(meshOf(kSquare, kSquareIndices, {4, 4, 4, 4}));
    MeshPtr other(meshOf(kSquare, kSquareIndices, {}, MeshType::Model));
    MeshPtr noIndices(meshOf(kSquare, {}, {}));
    MeshPtr noPositions(meshOf({}, {0, 1, 2}, {}));
    MeshPtr noGeometry(new Mesh("empty", nullptr, MeshType::StepModel));
    // Index 7 lies past the four vertices, so the mesh's one triangle is dropped and no patch
    // remains.
    MeshPtr badIndex(meshOf(kSquare, {0, 1, 7}, {}));
    // The copy sits at z = 5 so that the two resulting patches can be told apart by height.
    std::vector<glm::vec3> raised = kSquare;
    for (glm::vec3& p : raised)
        p.z = 5;
    MeshPtr second(meshOf(raised, kSquareIndices, {1, 1, 1, 1}));
    std::vector<TriangleData> patches(3); // replaced
    MeshSlicer::RecoverTriangleDatasFromMeshes({nullptr, first.get(), other.get(), noIndices.get(),
                                                noPositions.get(), noGeometry.get(), badIndex.get(),
                                                second.get()},
                                               patches);
    ASSERT_EQ(patches.size(), 2u);
    // The first mesh has face id 4 and the second has 1, yet the first stays in front: ids are
    // sorted within a mesh, not across meshes.
    EXPECT_EQ(patches[0].vertices.front().z, 0.0f);
    EXPECT_EQ(patches[1].vertices.front().z, 5.0f);
    EXPECT_TRUE(patchesOf({}).empty());
}

// Neighbours are found by position within a small tolerance, across faces and across meshes, and
// are listed as indices into the whole result.
TEST(FacePatches, NeighboursShareAPositionNeverThemselves)
{
    // One mesh: face 1 is the square, face 2 a triangle on its edge x = 1,
    // face 3 a triangle far off whose two vertices coincide in position.
    MeshPtr mesh(meshOf({{0, 0, 0},
                         {1, 0, 0},
                         {0, 1, 0},
                         {1, 1, 0},
                         {2, 0, 0},
                         {50, 0, 0},
                         {51, 0, 0},
                         {50, 0, 0},
                         {50, 1, 0}},
                        {0, 1, 2, 1, 3, 2, 4, 3, 1, 5, 6, 8, 7, 6, 8},
                        {1, 1, 1, 1, 2, 3, 3, 3, 3}));
    // A second mesh touching face 2's corner (2, 0, 0) within the tolerance,
    // a third one 0.001 off it.
    MeshPtr touching(meshOf({{2.000005f, 0, 0.000005f}, {3, 0, 0}, {2, -1, 0}}, {0, 1, 2}, {}));
    MeshPtr apart(meshOf({{2.001f, 0, 0}, {3, 5, 0}, {2, -6, 0}}, {0, 1, 2}, {}));
    const auto patches = patchesOf({mesh.get(), touching.get(), apart.get()});
    // Patches 0 to 2 are faces 1 to 3 of the first mesh, 3 is the touching mesh and 4 the one set
    // apart. Triangle 4, 3, 1 belongs to face 2 because its first vertex has id 2, though the
    // other two carry id 1.
    ASSERT_EQ(patches.size(), 5u);
    // Equal positions under different source indices stay two vertices.
    EXPECT_EQ(patches[2].vertices.size(), 4u);
    // Faces 1 and 2 share two positions, (1, 0, 0) and (1, 1, 0), but the neighbour is listed
    // once.
    EXPECT_EQ(patches[0].neighbors, std::vector<int32_t>({1}));
    std::vector<int32_t> second = patches[1].neighbors;
    // Sorted first, so the test does not depend on the order in which neighbours are found.
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, std::vector<int32_t>({0, 3}));
    // Its vertices 5 and 7 coincide, which must not make the patch its own neighbour.
    EXPECT_TRUE(patches[2].neighbors.empty());
    EXPECT_EQ(patches[3].neighbors, std::vector<int32_t>({1}));
    EXPECT_TRUE(patches[4].neighbors.empty());
}

// Joins patches into one mesh. The empty patch in the middle adds nothing, so the second patch's
// indices shift by 3, the vertex count of the first.
TEST(FacePatches, PatchesBecomeOneMeshWithShiftedIndices)
{
    TriangleData first;
    first.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    first.indices = {0, 1, 2};
    first.ComputeNormals();
    TriangleData empty;
    TriangleData second;
    second.vertices = {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}};
    second.indices = {0, 1, 2};
    second.normals = {{0, 0, -1}}; // fewer normals than vertices
    MeshPtr mesh(MeshSlicer::TriangleDatasToMesh({first, empty, second}));
    ASSERT_NE(mesh->geometry, nullptr);
    EXPECT_EQ(mesh->kind, MeshType::Model);
    EXPECT_EQ(mesh->material, nullptr);
    EXPECT_EQ(mesh->worldMatrix, glm::mat4(1.0f));
    const Geometry& g = *mesh->geometry;
    EXPECT_EQ(g.drawMode, Geometry::kTriangles);
    EXPECT_TRUE(g.position.enabled && g.normal.enabled && g.indices.enabled);
    EXPECT_EQ(g.indices.data, std::vector<uint32_t>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(g.position.data.size(), 6u);
    EXPECT_EQ(g.position.data[3], glm::vec3(0, 0, 1));
    // The one given normal of the second patch is kept and the missing two are filled with +z.
    // They are not computed from the triangle, whose winding faces -z.
    EXPECT_EQ(g.normal.data,
              std::vector<glm::vec3>(
                  {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}}));
}

// A mesh needs at least one usable triangle. An empty list, points without indices, and an index
// one past the last vertex all end in std::out_of_range.
TEST(FacePatches, NoPatchWithTrianglesMakesNoMesh)
{
    TriangleData pointsOnly;
    pointsOnly.vertices = {{0, 0, 0}};
    TriangleData badIndex;
    badIndex.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    badIndex.indices = {0, 1, 3};
    EXPECT_THROW(MeshSlicer::TriangleDatasToMesh({}), std::out_of_range);
    EXPECT_THROW(MeshSlicer::TriangleDatasToMesh({pointsOnly, TriangleData()}), std::out_of_range);
    EXPECT_THROW(MeshSlicer::TriangleDatasToMesh({badIndex}), std::out_of_range);
}

TEST(FacePatches, MeshesBecomeStlTrianglesInWorldCoordinates)
{
    // A STEP-kind mesh counts here like any other; the degenerate second
    // triangle faces up instead of carrying a NaN normal.
    MeshPtr step(
        meshOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {4, 0, 0}}, {0, 1, 2, 0, 1, 3}, {1, 1, 1, 1}));
    step->worldMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 3));
    // Without indices the vertices are taken three at a time, so the fourth makes no triangle. The
    // first three run clockwise, hence the normal of -1 in z below.
    MeshPtr soup(meshOf({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 0}}, {}, {}, MeshType::Model));
    MeshPtr noGeometry(new Mesh("empty", nullptr, MeshType::Model));
    StlModel model;
    // Stale triangles, which the conversion must replace: two come from the STEP mesh and one from
    // the unindexed mesh, with the null and geometry-less entries skipped.
    model.triangles.resize(4);
    MeshSlicer::MeshsToStlModel({step.get(), nullptr, noGeometry.get(), soup.get()}, model);
    ASSERT_EQ(model.triangles.size(), 3u);
    const Triangle_T& t = model.triangles[0];
    EXPECT_EQ(t.p0, Point3D(1, 0, 3));
    EXPECT_EQ(t.p1, Point3D(3, 0, 3));
    EXPECT_EQ(t.p2, Point3D(1, 2, 3));
    EXPECT_EQ(t.normal.z, 1.0);
    EXPECT_EQ(model.triangles[1].normal.z, 1.0);
    EXPECT_FALSE(std::isnan(model.triangles[1].normal.x));
    EXPECT_EQ(model.triangles[2].normal.z, -1.0);
    // The bounds span both meshes: x starts at 0 in the unindexed mesh, while z reaches 3 through
    // the STEP mesh's translation. Its degenerate triangle has a corner at x = 4 + 1 = 5.
    EXPECT_EQ(model.bounds.xMin, 0.0);
    EXPECT_EQ(model.bounds.xMax, 5.0);
    EXPECT_EQ(model.bounds.zMax, 3.0);

    // A null mesh or an empty list leaves no triangles; the bounds stay.
    MeshSlicer::MeshToStlModel(nullptr, model);
    EXPECT_TRUE(model.triangles.empty());
    EXPECT_EQ(model.bounds.xMax, 5.0);
    // Puts a triangle back so that the empty list has something to clear.
    model.triangles.resize(1);
    MeshSlicer::MeshsToStlModel({}, model);
    EXPECT_TRUE(model.triangles.empty());
    // The single-mesh call fills the same model again, counting the degenerate triangle as well.
    MeshSlicer::MeshToStlModel(step.get(), model);
    EXPECT_EQ(model.triangles.size(), 2u);
}
