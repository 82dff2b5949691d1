// Welded triangle topology, vertex curvature and the corner radii it
// gives, the normal-spread curvature, near faces and the point weld.
#include "recommend/detect/RoundCornerDetector.h"
#include "recommend/detect/SameBitsIndex.h"
#include "recommend/detect/TriangleTopology.h"

#include "tests/support/shapes/DetectorMeshes.h"
#include "tests/support/shapes/SurfaceMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>

using namespace brenwick::test::shapes;

namespace {

Triangle triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c)
{
    Triangle t;
    t.vertices[0] = a, t.vertices[1] = b, t.vertices[2] = c;
    return t;
}

Mesh* surfaceMesh(const TriangleSoup& soup)
{
    return triangleMesh(soup.positions, soup.indices);
}

// The weld as one ordered search of every point, without the same-bits
// pass: what the weld must give wherever its rule is a true order.
WeldedPoints referenceWeld(const std::vector<glm::vec3>& points,
                           const std::vector<int32_t>& indices)
{
    std::map<glm::vec3, int32_t, WeldLess> first;
    std::vector<int32_t> map(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec3& p = points[i];
        map[i] = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)
                     ? first.emplace(p, static_cast<int32_t>(i)).first->second
                     : static_cast<int32_t>(i);
    }
    WeldedPoints out;
    for (int32_t index : indices)
        out.indices.push_back(index >= 0 && static_cast<size_t>(index) < map.size()
                                  ? map[static_cast<size_t>(index)]
                                  : index);
    for (const auto& [position, index] : first)
        out.positions.push_back(points[static_cast<size_t>(index)]);
    return out;
}

// Corner lists as meshes give them: points on a grid far coarser than the
// weld's 0.001, each repeated bit for bit, some moved by less than 0.0003
// in x and y, some on a second z, -0 beside 0, a few not finite, shuffled;
// the index list with out-of-range entries.
std::vector<glm::vec3> cornerFamily(std::mt19937& random, std::vector<int32_t>& indices)
{
    std::uniform_int_distribution<int> cell(-20, 20), copies(1, 6), kind(0, 9);
    std::uniform_real_distribution<float> jitter(-0.0003f, 0.0003f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<glm::vec3> points;
    const int count = std::uniform_int_distribution<int>(1, 400)(random);
    for (int k = 0; k < count; ++k) {
        glm::vec3 p(0.05f * static_cast<float>(cell(random)),
                    0.05f * static_cast<float>(cell(random)), kind(random) < 3 ? 1.5f : 0.0f);
        switch (kind(random)) {
        case 0:
            p.x += jitter(random), p.y += jitter(random);
            break;
        case 1:
            p = glm::vec3(-0.0f, p.y, -0.0f);
            break;
        case 2:
            p.y = kind(random) < 5 ? nan : std::numeric_limits<float>::infinity();
            break;
        default:
            break;
        }
        for (int c = copies(random); c > 0; --c)
            points.push_back(p);
    }
    std::shuffle(points.begin(), points.end(), random);
    const int size = static_cast<int>(points.size());
    std::uniform_int_distribution<int> index(-2, size + 1);
    indices.clear();
    for (int k = 0; k < 2 * size; ++k)
        indices.push_back(index(random));
    return points;
}

} // namespace

TEST(SurfaceCurvature, WeldSharesPointsWithinTheTolerance)
{
    RoundCornerDetector detector;
    // Shared corners 0.0005 apart in x and y weld; 1e-6 apart in z do not.
    const TopoTriangleMap near = detector.createTopoTriangleMap(
        {triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
         triangle({1.0005f, 0.0005f, 0}, {1, 1, 0}, {0.0005f, 1.0005f, 0})});
    EXPECT_EQ(near.points.size(), 4u);
    EXPECT_EQ(near.points[1]->position, glm::vec3(1, 0, 0)); // the first seen stays
    EXPECT_EQ(near.points[1]->halfEdges.size(), 2u);
    const TopoTriangleMap apart =
        detector.createTopoTriangleMap({triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
                                        triangle({1, 0, 1e-6f}, {1, 1, 0}, {0, 1, 1e-6f})});
    EXPECT_EQ(apart.points.size(), 6u);

    // The face's half-edge cycle, normal and weight (projected area).
    const TvTopoFace* face = near.faces[0];
    EXPECT_EQ(face->halfEdges[0]->next, face->halfEdges[1]);
    EXPECT_EQ(face->halfEdges[0]->previous, face->halfEdges[2]);
    EXPECT_EQ(face->halfEdges[1]->from, near.points[1]);
    EXPECT_EQ(face->halfEdges[0]->twin, nullptr);
    EXPECT_EQ(face->normal, glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(face->weight, 0.5f);
}

TEST(SurfaceCurvature, RadiiOfConcaveSurfaces)
{
    struct Case
    {
        const char* name;
        TriangleSoup soup;
        float expected; // detect_3D
        float tolerance;
    };
    const Case cases[] = {
        // 1 / H: twice the radius on a sphere, four times on a cylinder.
        {"concave cap of 5", heightField(40, 2.0f, concaveCap(5.0f)), 10.0f, 0.5f},
        {"concave fillet of 4", heightField(40, 2.0f, concaveFillet(4.0f)), 16.0f, 0.8f},
        {"convex dome", heightField(40, 2.0f, convexDome(5.0f)), 0.1f, 0.0f},
        {"flat patch", heightField(10, 2.0f, [](float, float) { return 0.0f; }), 0.1f, 0.0f},
        // Every radius 20 or more.
        {"shallow cap of 15", heightField(40, 2.0f, concaveCap(15.0f)), 0.0f, 0.0f},
        // A lone triangle: too few neighbours.
        {"one triangle", {{{0, 0, 0}, {1, 0, 0.2f}, {0, 1, 0.3f}}, {0, 1, 2}}, 0.1f, 0.0f},
    };
    RoundCornerDetector detector;
    for (const Case& c : cases) {
        DetectorMeshList meshes;
        meshes.add(surfaceMesh(c.soup));
        EXPECT_NEAR(detector.detect_3D(meshes.list), c.expected, c.tolerance) << c.name;
    }
    EXPECT_EQ(detector.detect_3D({}), 0.1f);
    DetectorMeshList bare;
    bare.add(new Mesh("bare", nullptr, MeshType::Model));
    EXPECT_EQ(detector.detect_3D(bare.list), 0.1f);
}

TEST(SurfaceCurvature, SphericalCavitiesGiveTheirRadiusAtAnyPointSpacing)
{
    struct Case
    {
        const char* name;
        float radius;
        int levels;
    };
    // Point spacing about 0.7 and about 0.035.
    const Case cases[] = {{"coarse", 5.0f, 3}, {"fine", 1.0f, 5}};
    RoundCornerDetector detector;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seen from inside: the faces turned to face the centre.
        TriangleSoup cavity = icosphere(c.radius, c.levels);
        for (size_t k = 0; k + 2 < cavity.indices.size(); k += 3)
            std::swap(cavity.indices[k + 1], cavity.indices[k + 2]);
        const std::vector<float> radii = detector.detect(trianglesOf(cavity));
        // Nearly every point is measured: 1 / H is twice the sphere's radius,
        // to within a tenth at the twelve corners of five neighbours.
        const double twice = 2.0 * c.radius;
        const auto close = std::count_if(radii.begin(), radii.end(), [&](float r) {
            return std::abs(r - twice) <= 0.1 * twice;
        });
        EXPECT_GE(static_cast<double>(close), 0.99 * static_cast<double>(cavity.positions.size()))
            << radii.size() << " radii";
    }
}

TEST(SurfaceCurvature, DescendantsCountAndDegenerateTrianglesAreHarmless)
{
    RoundCornerDetector detector;
    const TriangleSoup cap = heightField(20, 2.0f, concaveCap(5.0f));
    const std::vector<float> plain = detector.detect(trianglesOf(cap));
    ASSERT_FALSE(plain.empty());
    // A zero-area sliver on a cap point adds no direction and no weight:
    // its two points keep a radius (their fits only see one more entry).
    std::vector<Triangle> withSliver = trianglesOf(cap);
    const glm::vec3 p = cap.positions[5 * 21 + 5], q = cap.positions[5 * 21 + 6];
    withSliver.push_back(triangle(p, q, q));
    const std::vector<float> slivered = detector.detect(withSliver);
    ASSERT_EQ(slivered.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_NEAR(slivered[i], plain[i], 0.01 * plain[i]) << i;

    // A child's triangles are measured with its parent's.
    DetectorMeshList meshes;
    Mesh* parent = meshes.add(surfaceMesh(heightField(4, 2.0f, [](float, float) { return 0.0f; })));
    parent->children.push_back(surfaceMesh(cap));
    EXPECT_NEAR(detector.detect_3D(meshes.list), plain.front(), 1e-4);
}

TEST(SurfaceCurvature, LeastSquaresAndNormals)
{
    const double rows[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    const double rhs[4] = {1, 2, 3, 6};
    double x[3] = {0, 0, 0};
    ASSERT_TRUE(RoundCornerDetector::solveLS(rows, rhs, 4, x));
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(x[1], 2.0, 1e-12);
    EXPECT_NEAR(x[2], 3.0, 1e-12);
    // Rank two: singular, nothing written.
    const double flat[3][3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    double untouched[3] = {7, 7, 7};
    EXPECT_FALSE(RoundCornerDetector::solveLS(flat, rhs, 3, untouched));
    EXPECT_EQ(untouched[0], 7.0);
    // The same systems with tiny entries, as a fine mesh gives them: the
    // regular one is still solved, the singular one still refused.
    double tiny[4][3], tinyFlat[3][3];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            tiny[r][c] = rows[r][c] * 1e-3;
            if (r < 3)
                tinyFlat[r][c] = flat[r][c] * 1e-3;
        }
    ASSERT_TRUE(RoundCornerDetector::solveLS(tiny, rhs, 4, x));
    EXPECT_NEAR(x[0], 1000.0, 1e-6);
    EXPECT_NEAR(x[2], 3000.0, 1e-6);
    EXPECT_FALSE(RoundCornerDetector::solveLS(tinyFlat, rhs, 3, untouched));
    EXPECT_EQ(untouched[0], 7.0);

    RoundCornerDetector detector;
    // Vertical faces only: no normal, no fit.
    const TopoTriangleMap wall = detector.createTopoTriangleMap(
        {triangle({0, 0, 0}, {1, 0, 0}, {1, 0, 1}), triangle({0, 0, 0}, {1, 0, 1}, {0, 0, 1}),
         triangle({0, 0, 0}, {0, 0, 1}, {0, -1, 1})});
    float H = 42.0f, K = 42.0f;
    EXPECT_FALSE(detector.calcVertexCurvature(wall.points[0], H, K));
    EXPECT_EQ(H, 42.0f);
}

TEST(SurfaceCurvature, NearFacesAndNormalSpread)
{
    RoundCornerDetector detector;
    const TopoTriangleMap grid = detector.createTopoTriangleMap(
        trianglesOf(heightField(4, 2.0f, [](float, float) { return 0.0f; })));
    // An inner face: cell (1, 1), its second triangle.
    TvTopoFace* face = grid.faces[2 * (4 + 1) + 1];
    std::vector<TvTopoFace*> near;
    detector.findNearFace(face, 1, near);
    EXPECT_EQ(near.size(), 3u);
    EXPECT_EQ(std::count(near.begin(), near.end(), face), 0);
    near.clear();
    detector.findNearFace(face, 2, near);
    EXPECT_EQ(std::count(near.begin(), near.end(), face), 1);
    EXPECT_GT(near.size(), 3u);
    near.clear();
    detector.findNearFace(face, 0, near);
    EXPECT_TRUE(near.empty());

    // Two distinct neighbours: 0.
    const TopoTriangleMap fan =
        detector.createTopoTriangleMap({triangle({0, 0, 0}, {1, 0, 0.1f}, {1, 1, 0}),
                                        triangle({0, 0, 0}, {1, 1, 0}, {0, 1, 0.2f})});
    EXPECT_EQ(detector.TaubinComputeCurvature(fan.points[0]), 0.0f);
    // A flat inner point: no spread, no positive curvature.
    EXPECT_EQ(detector.TaubinComputeCurvature(grid.points[2 * 5 + 2]), 0.0f);
}

// The same-bits pass changes no weld: over seeded corner lists the weld
// gives the indices and positions of one ordered search of every point.
TEST(SurfaceCurvature, WeldSameAsOneOrderedSearch)
{
    RoundCornerDetector detector;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        std::vector<int32_t> indices;
        const std::vector<glm::vec3> points = cornerFamily(random, indices);
        const WeldedPoints welded = detector.removeRepeatPoints(points, indices);
        const WeldedPoints reference = referenceWeld(points, indices);
        ASSERT_EQ(welded.indices, reference.indices) << "seed " << seed;
        ASSERT_EQ(welded.positions.size(), reference.positions.size()) << "seed " << seed;
        for (size_t k = 0; k < reference.positions.size(); ++k)
            ASSERT_EQ(std::memcmp(&welded.positions[k], &reference.positions[k], sizeof(glm::vec3)),
                      0)
                << "seed " << seed << " position " << k;
    }
    // The pass itself: each point to the first of its bits, -0 apart from 0.
    EXPECT_EQ(firstOfSameBits({{1, 2, 3}, {-0.0f, 0, 0}, {1, 2, 3}, {0, 0, 0}, {-0.0f, 0, 0}}),
              (std::vector<int32_t>{0, 1, 0, 3, 1}));
    EXPECT_TRUE(firstOfSameBits({}).empty());
}

TEST(SurfaceCurvature, RemoveRepeatPoints)
{
    RoundCornerDetector detector;
    const std::vector<glm::vec3> points = {
        {2, 0, 0}, {0, 0, 0}, {2.0004f, 0.0004f, 0}, {0, 0, 1}, {0, 0, 0}};
    const WeldedPoints welded = detector.removeRepeatPoints(points, {0, 1, 2, 3, 4, 2});
    EXPECT_EQ(welded.indices, (std::vector<int32_t>{0, 1, 0, 3, 1, 0}));
    EXPECT_EQ(welded.positions,
              (std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 1}, {2, 0, 0}})); // weld order
}
