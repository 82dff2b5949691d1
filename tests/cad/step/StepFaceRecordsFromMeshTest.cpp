// Face records of a STEP face mesh rebuilt from its triangles and face ids:
// which inputs are refused, and which planes, cylinders, cones and tori the
// fits find with their inside sense, span and neighbours.

#include "cad/step/StepFaceCacheRebuild.h"
#include "cad/step/StepFaceSelection.h"
#include "geometry/MathConstants.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Triangles with per-vertex face ids, indexed; each face has its own
// vertices, as the STEP loader writes them.
struct Soup
{
    std::vector<glm::vec3> positions;
    // Runs parallel to `positions`, one id per vertex. A triangle is valid only if its three
    // corners carry the same id.
    std::vector<float> faceIds;
    std::vector<uint32_t> indices;

    // A grid patch of f(s, t) over [0, 1]^2 with nu x nv cells; `flip`
    // reverses the winding.
    void patch(float id, const std::function<glm::dvec3(double, double)>& f, int nu, int nv,
               bool flip = false)
    {
        // Offsets the indices of this patch past the vertices already present. Patches never share
        // an index, even along a common edge, so neighbours can be found by position only.
        const uint32_t base = static_cast<uint32_t>(positions.size());
        // Both ends are included, giving (nu + 1) * (nv + 1) vertices. A 1 x 1 patch has 4
        // vertices and 6 indices, so a second one starts at vertex 4.
        for (int i = 0; i <= nu; ++i)
            for (int j = 0; j <= nv; ++j) {
                positions.push_back(glm::vec3(f(double(i) / nu, double(j) / nv)));
                faceIds.push_back(id);
            }
        auto at = [&](int i, int j) { return base + static_cast<uint32_t>(i * (nv + 1) + j); };
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                // The corners run round the cell, first along s and then along t, so the unflipped
                // normal points along ds x dt: up for `square`, away from the axis for `wall`.
                // Flipping swaps two corners of each triangle and turns the normal round.
                const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1),
                               d = at(i, j + 1);
                if (flip)
                    indices.insert(indices.end(), {a, c, b, a, d, c});
                else
                    indices.insert(indices.end(), {a, b, c, a, c, d});
            }
    }

    // The same triangles without an index list.
    Soup unindexed() const
    {
        // Writes one vertex per triangle corner in index order and leaves `indices` empty, so
        // triangle order and winding stay the same.
        Soup s;
        for (uint32_t i : indices) {
            s.positions.push_back(positions[i]);
            s.faceIds.push_back(faceIds[i]);
        }
        return s;
    }
};

// A square in the plane z = 0 from (x0, y0), side 10, counter-clockwise
// seen from above.
std::function<glm::dvec3(double, double)> square(double x0, double y0)
{
    // Captured by value because the function outlives the call. At s = 1 the x value is exactly x0
    // + 10, so square(0, 0) and square(10, 0) meet in bit-equal vertices.
    return [=](double s, double t) { return glm::dvec3(x0 + 10 * s, y0 + 10 * t, 0.0); };
}

// A cylinder wall of radius r about the z axis from angle a0 over `turn`,
// heights 0 to 10.
std::function<glm::dvec3(double, double)> wall(double r, double a0, double turn)
{
    return [=](double s, double t) {
        const double a = a0 + turn * s;
        return glm::dvec3(r * std::cos(a), r * std::sin(a), 10 * t);
    };
}

// Installs a view on an empty scene for each test and owns the face meshes, which are never added
// to that scene. Tests build a Soup, turn it into a mesh with faceMesh, run the rebuild and read
// the cache back.
class FaceRecordsFromMesh : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    void TearDown() override { SceneView::install(nullptr); }

    // `count` stands for the face count noted by the loader. 0 leaves it open, while any other
    // value has to match the faces found: for two faces 0 and 2 pass and 5 is refused. The soup is
    // copied, so a caller may change it afterwards and build a second mesh.
    Mesh* faceMesh(const Soup& soup, int32_t count = 0)
    {
        auto* geometry = new Geometry();
        geometry->position.data = soup.positions;
        geometry->face_id.data = soup.faceIds;
        geometry->face_id.enabled = true;
        geometry->indices.data = soup.indices;
        meshes.push_back(std::make_unique<Mesh>("Faces", nullptr, MeshType::StepModel));
        Mesh* mesh = meshes.back().get();
        mesh->geometry = geometry;
        mesh->stepFaceCount = count;
        return mesh;
    }

    static const std::vector<StepFaceRecord>& records(Mesh* mesh)
    {
        // A reference into the cache of the mesh, in face id order: face 1 is at index 0.
        return mesh->stepFaceCache->stepFaceRecords;
    }

    Scene scene;
    SceneView view;
    std::vector<std::unique_ptr<Mesh>> meshes;
};

TEST_F(FaceRecordsFromMesh, UnusableTrianglesOrIdsChangeNothing)
{
    Soup two;
    // Together the two squares have 8 vertices, 0 to 3 for face 1 and 4 to 7 for face 2, and 12
    // triangle corners. The rows below count on these numbers: 13 is one more than the corners,
    // and index 8 is the first beyond the vertices.
    two.patch(1, square(0, 0), 1, 1);
    two.patch(2, square(10, 0), 1, 1);
    // Static, so that the lambda in the table can use it without a capture.
    static const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        std::function<void(Soup&)> spoil;
        int32_t count;
    } cases[] = {
        {"face id 0", [](Soup& s) { s.faceIds[0] = 0.0f; }, 0},
        {"face id 2.5", [](Soup& s) { s.faceIds[5] = 2.5f; }, 0},
        {"face id above the corner count", [](Soup& s) { s.faceIds.assign(8, 13.0f); }, 0},
        {"corners of two faces", [](Soup& s) { s.faceIds[1] = 2.0f; }, 0},
        {"ids 1 and 4 without 2",
         [](Soup& s) { std::fill(s.faceIds.begin() + 4, s.faceIds.end(), 4.0f); }, 0},
        {"two faces where the loader wrote five", [](Soup&) {}, 5},
        {"an index beyond the vertices", [](Soup& s) { s.indices[3] = 8; }, 0},
        {"a corner count that is no multiple of 3", [](Soup& s) { s.indices.pop_back(); }, 0},
        {"a position that is not finite", [](Soup& s) { s.positions[2].y = nan; }, 0},
        {"fewer ids than positions", [](Soup& s) { s.faceIds.pop_back(); }, 0},
        {"no triangles", [](Soup& s) { s = Soup(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Soup soup = two;
        c.spoil(soup);
        Mesh* mesh = faceMesh(soup, c.count);
        // A marker record and a marker neighbour list go in first. A refusal has to leave both as
        // they are, which shows that the cache is not cleared or half written before the input has
        // been checked.
        StepFaceRecord kept;
        kept.faceIndex = 77;
        mesh->stepFaceCache->stepFaceRecords = {kept};
        mesh->stepFaceCache->stepFaceNeighbours = {{5}};
        EXPECT_FALSE(StepFaceSelection::rebuildStepFaceCacheFromMesh(mesh));
        ASSERT_EQ(records(mesh).size(), 1u);
        EXPECT_EQ(records(mesh)[0].faceIndex, 77);
        EXPECT_EQ(mesh->stepFaceCache->stepFaceNeighbours, std::vector<std::vector<int32_t>>{{5}});
        EXPECT_TRUE(mesh->stepFaceCache->stepFaceWorldRecords.empty());
    }
    // The unspoiled soup passes, so each refusal above is down to its own change.
    for (int32_t count : {0, 2}) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(StepFaceSelection::rebuildStepFaceCacheFromMesh(faceMesh(two, count)));
    }
}

TEST_F(FaceRecordsFromMesh, PlanesFollowTheTriangleNormals)
{
    const struct
    {
        const char* name;
        std::function<glm::dvec3(double, double)> surface;
        bool flip;
        float normalZ;
    } cases[] = {
        {"flat quad", square(0, 0), false, 1.0f},
        {"flat quad wound the other way", square(0, 0), true, -1.0f},
        // Twisted by 0.001 against the best plane: the normals disagree by
        // 1e-8 or so, the cylinder fits no better.
        {"slightly twisted quad",
         [](double s, double t) { return glm::dvec3(10 * s, 10 * t, 0.004 * s * t); }, false, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Soup soup;
        soup.patch(1, c.surface, 3, 3, c.flip);
        Mesh* mesh = faceMesh(soup);
        ASSERT_TRUE(StepFaceSelection::rebuildStepFaceCacheFromMesh(mesh));
        ASSERT_EQ(records(mesh).size(), 1u);
        const StepFaceRecord& r = records(mesh)[0];
        EXPECT_EQ(r.faceIndex, 1);
        EXPECT_EQ(r.surfaceKind, StepSurfaceKind::Plane);
        // The sign follows the winding: the flipped quad has the same points but gives -1.
        EXPECT_NEAR(r.axis.z, c.normalZ, 1e-5);
        EXPECT_NEAR(r.area, 100.0, 1e-3);
        EXPECT_FALSE(r.isInternal);
        // A lone plane belongs to no closed hole, and -1 marks the absence; the bore in the next
        // test gets hole id 1.
        EXPECT_EQ(r.closedHoleId, -1);
        EXPECT_EQ(r.carrierGroupId, -1);
        EXPECT_EQ(r.topShadingFaceIndex, -1);
    }
}

TEST_F(FaceRecordsFromMesh, CylindersGetTheirSideAndSpan)
{
    const struct
    {
        const char* name;
        double radius;
        double turn;
        // Passed to patch() as `flip`: turning the normals towards the axis makes the wall a bore.
        bool inward;
    } cases[] = {
        {"bore", 5.0, 2.0 * Math::kPi, true},
        {"quarter boss", 4.0, 0.5 * Math::kPi, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Soup soup;
        // Outward normals come with the plain winding of this patch.
        soup.patch(1, wall(c.radius, 0.3, c.turn), 48, 4, c.inward);
        Mesh* mesh = faceMesh(soup);
        ASSERT_TRUE(StepFaceSelection::rebuildStepFaceCacheFromMesh(mesh));
        const StepFaceRecord& r = records(mesh)[0];
        EXPECT_EQ(r.surfaceKind, StepSurfaceKind::Cylinder);
        EXPECT_EQ(r.isInternal, c.inward);
        EXPECT_NEAR(r.radius, c.radius, 0.01);
        // The axis of a cylinder may come out as +z or -z, so just its line is checked.
        EXPECT_NEAR(std::abs(r.axis.z), 1.0, 1e-6);
        // Any point on the axis will do as the origin, so its height is left unchecked.
        EXPECT_NEAR(std::hypot(r.origin.x, r.origin.y), 0.0, 1e-3);
        // The span is the swept angle in radians: about 6.283 for the bore and 1.571 for the
        // quarter boss.
        EXPECT_NEAR(r.angularSpan, std::min(c.turn, 2.0 * Math::kPi), 1e-6);
        if (c.inward) {
            // The current records see a closed hole.
            const StepFaceRecord& current = mesh->stepFaceCache->stepFaceWorldRecords[0];
            EXPECT_TRUE(current.inClosedHole);
            EXPECT_EQ(current.closedHoleId, 1);
        }
    }
}

TEST_F(FaceRecordsFromMesh, ConesGetTheirHalfAngleAndSpan)
{
    // Cones of half-angle 30 degrees about +z with the apex at the origin.
    const struct
    {
        const char* name;
        double from;
        double turn;
        double lowest;
    } cases[] = {
        {"whole cone down to its apex", 0.0, 2.0 * Math::kPi, 0.0},
        {"half a cone short of its apex", 0.5 * Math::kPi, Math::kPi, 2.0},
    };
    // Radius gained per unit of height, about 0.577, which gives a radius of about 4.619 at the
    // top height of 8.
    const double slope = std::tan(Math::kPi / 6.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Soup soup;
        soup.patch(
            1,
            [&](double s, double t) {
                const double a = c.from + c.turn * s;
                // Runs from `lowest` to 8. In the first row the bottom vertices all fall on the
                // apex, so one triangle of each cell there has no area, and the fit has to cope
                // with that.
                const double h = c.lowest + (8.0 - c.lowest) * t;
                return glm::dvec3(slope * h * std::cos(a), slope * h * std::sin(a), h);
            },
            32, 4);
        Mesh* mesh = faceMesh(soup);
        ASSERT_TRUE(StepFaceSelection::rebuildStepFaceCacheFromMesh(mesh));
        const StepFaceRecord& r = records(mesh)[0];
        EXPECT_EQ(r.surfaceKind, StepSurfaceKind::Cone);
        EXPECT_NEAR(r.semiAngle, Math::kPi / 6.0, 1e-3);
        EXPECT_NEAR(r.angularSpan, c.turn, 1e-3);
        // Unlike for the cylinder, the sign matters here: the axis points from the apex towards
        // the wide end.
        EXPECT_NEAR(r.axis.z, 1.0, 1e-4);
        // The origin lies on the axis at the wide end, and `radius` is measured there. Both rows
        // reach height 8, so they share the expected values even though one starts at the apex and
        // the other at 2.
        EXPECT_NEAR(r.origin.z, 8.0, 1e-3);
        EXPECT_NEAR(r.radius, 8.0 * slope, 1e-3);
        EXPECT_FALSE(r.isInternal);
    }
}

TEST_F(FaceRecordsFromMesh, WithoutIndicesTheSameRecordsAndNeighbours)
{
    Soup soup;
    soup.patch(1, square(-10, -10), 2, 2);
    // The wall starts at (5, 0, 0), which is also a grid vertex of the third square. The expected
    // lists still keep the two apart, so one common vertex does not make neighbours.
    soup.patch(2, wall(5.0, 0.0, 2.0 * Math::kPi), 36, 3, true);
    soup.patch(3, square(0, -10), 2, 2);
    Mesh* indexed = faceMesh(soup);
    // Has the same triangles in the same order but repeats the vertices, so the results may not
    // depend on how corners are indexed.
    Mesh* plain = faceMesh(soup.unindexed());
    ASSERT_TRUE(StepFaceSelection::rebuildStepFaceCacheFromMesh(indexed));
    ASSERT_TRUE(StepFaceSelection::rebuildStepFaceCacheFromMesh(plain));
    // The loop below indexes three records in each list, so the sizes are asserted first.
    ASSERT_EQ(records(indexed).size(), 3u);
    ASSERT_EQ(records(plain).size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const StepFaceRecord& a = records(indexed)[i];
        const StepFaceRecord& b = records(plain)[i];
        EXPECT_EQ(a.surfaceKind, b.surfaceKind);
        EXPECT_LT(glm::length(a.axis - b.axis), 1e-5f);
        EXPECT_LT(glm::length(a.origin - b.origin), 1e-5f);
        EXPECT_NEAR(a.radius, b.radius, 1e-9);
        EXPECT_NEAR(a.angularSpan, b.angularSpan, 1e-9);
        EXPECT_EQ(a.isInternal, b.isInternal);
    }
    EXPECT_EQ(records(indexed)[1].surfaceKind, StepSurfaceKind::Cylinder);
    EXPECT_EQ(indexed->stepFaceCache->stepFaceNeighbours, plain->stepFaceCache->stepFaceNeighbours);
    // The two squares share the edge x = 0; the wall touches neither.
    EXPECT_EQ(indexed->stepFaceCache->stepFaceNeighbours,
              (std::vector<std::vector<int32_t>>{{3}, {}, {1}}));
}

TEST_F(FaceRecordsFromMesh, NeighboursMeetOnlyAtBitEqualVertices)
{
    Soup soup;
    soup.patch(1, square(0, 0), 1, 1);
    soup.patch(2, square(10, 0), 1, 1);
    // Built before the edit below; faceMesh has copied the positions, so this mesh keeps the exact
    // edge.
    Mesh* exact = faceMesh(soup);
    // The second square's corner (10, 10) one bit further out.
    soup.positions[5].y = std::nextafter(10.0f, 11.0f);
    // Vertex 5 is the second square's i = 0, j = 1 and used to match vertex 3 of the first. The
    // corner (10, 0) still matches exactly, but with one end of the edge apart the faces are no
    // longer neighbours.
    Mesh* apart = faceMesh(soup);
    ASSERT_TRUE(StepFaceSelection::rebuildStepFaceCacheFromMesh(exact));
    ASSERT_TRUE(StepFaceSelection::rebuildStepFaceCacheFromMesh(apart));
    EXPECT_EQ(exact->stepFaceCache->stepFaceNeighbours,
              (std::vector<std::vector<int32_t>>{{2}, {1}}));
    EXPECT_EQ(apart->stepFaceCache->stepFaceNeighbours,
              (std::vector<std::vector<int32_t>>{{}, {}}));
}

TEST_F(FaceRecordsFromMesh, OtherFacesBesideATorusBecomeThatTorus)
{
    // A torus of major radius 10 and tube radius 2 about z: a large patch
    // fits it alone; two small patches in a row beyond it (too few points
    // for a torus fit of their own) follow it, in either id order.
    auto torus = [](double a0, double a1, double b0, double b1) {
        return [=](double s, double t) {
            const double a = a0 + (a1 - a0) * s;
            const double b = b0 + (b1 - b0) * t;
            // Distance from the z axis: 12 on the outer rim at b = 0 and 8 on the inner one at b =
            // pi.
            const double rho = 10.0 + 2.0 * std::cos(b);
            return glm::dvec3(rho * std::cos(a), rho * std::sin(a), 2.0 * std::sin(b));
        };
    };
    for (const bool torusFirst : {true, false}) {
        SCOPED_TRACE(torusFirst);
        Soup soup;
        // The middle patch is always 2, so swapping 1 and 3 reverses the order while the ids stay
        // free of gaps, which the rebuild insists on.
        const float big = torusFirst ? 1.0f : 3.0f;
        const float small = torusFirst ? 3.0f : 1.0f;
        // The small patches span two of the large one's tube rows, so
        // their edges meet it exactly.
        soup.patch(big, torus(0.0, 2.0, -1.5, 1.5), 12, 16);
        // The large patch has tube rows of 3 / 16 = 0.1875, and two of them make the 0.375 from
        // -1.5 to -1.125. These steps are exact in binary, so the edge at angle 2.0 is bit-equal
        // on both sides.
        soup.patch(2, torus(2.0, 2.25, -1.5, -1.125), 3, 2);
        // Touches patch 2 but not the large one, so the torus has to be handed on through patch 2
        // to get here.
        soup.patch(small, torus(2.25, 2.5, -1.5, -1.125), 3, 2);
        Mesh* mesh = faceMesh(soup);
        ASSERT_TRUE(StepFaceSelection::rebuildStepFaceCacheFromMesh(mesh));
        for (const StepFaceRecord& r : records(mesh)) {
            SCOPED_TRACE(r.faceIndex);
            EXPECT_EQ(r.surfaceKind, StepSurfaceKind::Torus);
            EXPECT_NEAR(r.majorRadius, 10.0, 1e-3);
            EXPECT_NEAR(r.radius, 2.0, 1e-3);
        }
    }
}

} // namespace
