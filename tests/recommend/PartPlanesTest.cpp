// Face normals, their entropy and the horizontal and vertical share, faces
// on planes, and the comparison of slice contours.
#include "recommend/detect/PartsDetectionor.h"

#include "tests/support/EngineScene.h"
#include "tests/support/shapes/DetectorMeshes.h"
#include "tests/support/shapes/SurfaceMeshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace brenwick::test::shapes;

namespace {

Mesh* soupMesh(const TriangleSoup& soup)
{
    return triangleMesh(soup.positions, soup.indices);
}

// Takes the soup by value and turns that copy about the origin, so the caller's soup stays as it
// was. The indices are untouched, which keeps the winding and turns the normals along with the
// points.
TriangleSoup turned(TriangleSoup soup, float degrees, glm::vec3 axis)
{
    const glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis);
    for (glm::vec3& p : soup.positions)
        p = glm::vec3(m * glm::vec4(p, 1.0f));
    return soup;
}

// The corners run anticlockwise from the lower left one, (x0, y0), which is also the corner the
// contour sorting below goes by.
glm::polygon square(double x0, double y0, double side)
{
    return glm::polygon(std::vector<glm::dvec2>{
        {x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

} // namespace

TEST(PartPlanes, NormalSamples)
{
    PartsDetectionor parts;
    DetectorMeshList meshes;
    // The box gives twelve samples, two for each side. The degenerate triangle appended next adds
    // none and the child's triangle adds one, hence 13.
    Mesh* box = meshes.add(soupMesh(boxSoup({0, 0, 0}, {2, 3, 4})));
    // A zero-area triangle gives no sample; a child's faces count.
    box->geometry->indices.data.insert(box->geometry->indices.data.end(), {0, 1, 1});
    box->children.push_back(soupMesh({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}}));
    const std::vector<NormalSample> samples = parts.collectionMeshNormals(meshes.list);
    ASSERT_EQ(samples.size(), 13u);
    // The first sample belongs to the bottom, 2 by 3, whose two triangles have an area of 3 each.
    // The weight is the length of the cross product, so 6.
    EXPECT_EQ(samples[0].first, glm::vec3(0, 0, -1));
    EXPECT_DOUBLE_EQ(samples[0].second, 6.0); // twice the area
    // The child's face comes after all of its parent's. Its legs of 1 give an area of 0.5 and so a
    // weight of 1.
    EXPECT_EQ(samples[12].first, glm::vec3(0, 0, 1));
    EXPECT_DOUBLE_EQ(samples[12].second, 1.0);
}

TEST(PartPlanes, Octants)
{
    PartsDetectionor parts;
    // Directions along an axis have zero components and lie on the border between octants. These
    // two fix which side a zero falls on; the next two have no zeros.
    EXPECT_EQ(parts.calcNormalDirection({1, 0, 0}), 5);
    EXPECT_EQ(parts.calcNormalDirection({0, 0, 1}), 3);
    EXPECT_EQ(parts.calcNormalDirection({1, -1, 1}), 0);
    EXPECT_EQ(parts.calcNormalDirection({-1, 1, -1}), 6);
    const SphericalBins bins = parts.generateSphericalBinCenters(128);
    size_t total = 0;
    // Each bin centre must be filed under the octant that calcNormalDirection gives for it,
    // otherwise a normal would be compared with the centres of the wrong octant.
    for (size_t o = 0; o < bins.size(); ++o)
        for (const glm::vec3& d : bins[o]) {
            EXPECT_EQ(parts.calcNormalDirection(d), static_cast<int>(o));
            EXPECT_NEAR(glm::length(d), 1.0f, 1e-5);
            ++total;
        }
    // Dividing the centres among the octants may neither drop nor repeat one.
    EXPECT_EQ(total, 128u);
}

TEST(PartPlanes, EntropyAndShares)
{
    PartsDetectionor parts;
    DetectorMeshList cube, sphere, tilted;
    cube.add(soupMesh(boxSoup({0, 0, 0}, {10, 10, 10})));
    sphere.add(soupMesh(icosphere(10.0f, 4)));
    tilted.add(soupMesh(turned(boxSoup({0, 0, 0}, {10, 10, 10}), 45.0f, {1, 0, 0})));

    // Six equal faces in six bins: ln 6, concentrated enough to slice.
    const float cubeEntropy =
        parts.calculateNormalEntropy(parts.collectionMeshNormals(cube.list), 128);
    // Each of the six directions carries a sixth of the area, so the sum is -6 * (1/6) * ln(1/6) =
    // ln 6, about 1.792.
    EXPECT_NEAR(cubeEntropy, std::log(6.0f), 1e-3);
    EXPECT_TRUE(parts.detectionParts(cube.list));
    // A fine sphere spreads over every bin.
    const float sphereEntropy =
        parts.calculateNormalEntropy(parts.collectionMeshNormals(sphere.list), 128);
    EXPECT_GT(sphereEntropy, 4.7f);
    // ln 128, about 4.852, is reached only when all 128 bins weigh the same. The small allowance
    // covers rounding in float.
    EXPECT_LE(sphereEntropy, std::log(128.0f) + 1e-4f);
    EXPECT_TRUE(parts.detectionParts(sphere.list));

    EXPECT_FLOAT_EQ(parts.detectionHorVertPlanes(cube.list), 1.0f);
    // Only the two faces normal to x stay vertical.
    EXPECT_NEAR(parts.detectionHorVertPlanes(tilted.list), 1.0f / 3.0f, 1e-5);

    // Empty input must not divide by a total weight of zero. The measures answer 0, whereas
    // detectionParts answers true.
    EXPECT_TRUE(parts.collectionMeshNormals({}).empty());
    EXPECT_EQ(parts.calculateNormalEntropy({}, 128), 0.0f);
    EXPECT_EQ(parts.detectionHorVertPlanes({}), 0.0f);
    EXPECT_TRUE(parts.detectionParts({}));
}

TEST(PartPlanes, ContourComparison)
{
    PartsDetectionor parts;
    const glm::polygon a = square(0, 0, 100);
    // Bounds within 1 % and equal areas, but 50 of a left outside.
    EXPECT_FALSE(parts.compareContour(a, square(0.5, 0, 100)));
    // A shift of 0.05 leaves a strip of 0.05 * 100 = 5 outside, a tenth of the strip that was
    // refused above.
    EXPECT_TRUE(parts.compareContour(a, square(0.05, 0, 100)));
    // Same lower corner, but the sides differ by 10 % and the areas are 10000 and 8100.
    EXPECT_FALSE(parts.compareContour(a, square(0, 0, 90)));

    EXPECT_TRUE(parts.compareSliceContours({}, {}));
    EXPECT_FALSE(parts.compareSliceContours({a}, {}));
    // Compared after sorting by the lower corner.
    const glm::polygon b = square(200, 0, 10);
    EXPECT_TRUE(parts.compareSliceContours({a, b}, {b, a}));
    // The counts agree and the first pair is equal. The second square is moved by its own side of
    // 10, so the two only touch, and one unequal pair is enough to refuse.
    EXPECT_FALSE(parts.compareSliceContours({a, b}, {a, square(210, 0, 10)}));

    struct Contour contour;
    contour.points = {{1, 2, 3}, {4, 5, 3}, {6, 0, 3}};
    const glm::polygon p = parts.transContourToPolygon(contour);
    ASSERT_EQ(p.points.size(), 3u);
    // Only x and y are carried over; the slice height of 3 is dropped.
    EXPECT_EQ(p.points[1], glm::dvec2(4, 5));
}

TEST(PartPlanes, FacesOnPlanes)
{
    brenwick::test::EngineScene work;
    PartsDetectionor parts;
    DetectorMeshList meshes;
    meshes.add(soupMesh(boxSoup({0, 0, 0}, {10, 20, 30})));
    // One outward plane for each side of the box. The sixth lies 0.5 above the real top at 30 and
    // must still find it, so the match allows some distance.
    const std::vector<glm::plane> planes = {
        {{0, 0, 0}, {0, -1, 0}},    {{0, 0, 0}, {-1, 0, 0}},   {{0, 0, 0}, {0, 0, -1}},
        {{10, 20, 30}, {0, 1, 0}},  {{10, 20, 30}, {1, 0, 0}}, {{10, 20, 30.5f}, {0, 0, 1}},
        {{0, 0, 31.5f}, {0, 0, 1}}, // 1.5 above the top: too far
    };
    const PlaneFaces found = parts.getTrianglesOnPlane(&work.scene, meshes.list, planes);
    EXPECT_EQ(found.topology.faces.size(), 12u);
    EXPECT_EQ(found.topology.points.size(), 8u);
    ASSERT_EQ(found.faces.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // The map is keyed by the address of the caller's plane, so the vector has to stay alive
        // and must not reallocate while the result is looked up.
        const auto entry = found.faces.find(&planes[i]);
        ASSERT_NE(entry, found.faces.end()) << i;
        ASSERT_EQ(entry->second.size(), 2u) << i;
        for (const TvTopoFace* face : entry->second)
            EXPECT_NEAR(glm::dot(face->normal, planes[i].normal), 1.0f, 1e-5) << i;
    }
    // A plane without faces has no entry at all, not an empty list.
    EXPECT_EQ(found.faces.count(&planes[6]), 0u);
    EXPECT_TRUE(parts.getTrianglesOnPlane(&work.scene, meshes.list, {}).faces.empty());

    // In the current coordinate system: a frame moved up by 30 puts the top
    // at 0.
    Scene raisedScene;
    // The mesh stays where it is and only the active frame changes: the top at z = 30 has height
    // 30 - 30 = 0 in the raised frame.
    raisedScene.activateCoordinate(raisedScene.addCoordinate(
        glm::vec3(0.0f, 0.0f, 30.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Raised"));
    const PlaneFaces top =
        parts.getTrianglesOnPlane(&raisedScene, meshes.list, {{{0, 0, 0}, {0, 0, 1}}});
    // The planes were a temporary list, gone after the call, so the entry is reached through
    // begin() and its key is not followed.
    ASSERT_EQ(top.faces.size(), 1u);
    EXPECT_EQ(top.faces.begin()->second.size(), 2u);
}
