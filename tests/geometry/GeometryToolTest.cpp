// Primitive mesh builders: counts, layout, winding and normals.
#include "geometry/GeometryTool.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using Utility::GeometryTool;
using Utility::PositionIndices;

namespace {

constexpr float kTol = 1e-5f;

::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected,
                                float tol = kTol)
{
    // The tolerance bounds the distance between the two points, not each component. A NaN makes
    // the comparison false and so counts as a failure.
    if (glm::length(actual - expected) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Derives the normal from the index order alone and ignores m.normals, so winding and stored
// normals can be checked separately. It points to the side from which the triangle runs
// counter-clockwise. The triangle must have an area, or the normalisation divides by zero.
glm::vec3 faceNormal(const PositionIndices& m, size_t triangle)
{
    const glm::vec3& a = m.positions[m.indices[3 * triangle]];
    const glm::vec3& b = m.positions[m.indices[3 * triangle + 1]];
    const glm::vec3& c = m.positions[m.indices[3 * triangle + 2]];
    return glm::normalize(glm::cross(b - a, c - a));
}

// One row of the table below. The mesh is given as a function so that it is built inside the loop,
// where the trace already names the row.
struct PrimitiveCase
{
    std::string name;
    std::function<PositionIndices()> build;
    size_t vertices;
    size_t indices;
    bool unitNormals; // the sphere's normals are its positions
};

} // namespace

TEST(GeometryTool, EveryPrimitiveHasItsCountsAndSoundNormals)
{
    // The counts follow from the grids. A sphere of 4 x 2 has 5 * 3 = 15 vertices, as the seam is
    // stored twice, and 6 * 4 * 2 = 48 indices. A cylinder of 4 sectors has two side rings of 5
    // and two caps of 5, so 20 vertices, and 24 + 24 indices. An arrow is two such bodies of 8
    // sectors, 2 * 36 vertices and 2 * 96 indices.
    const std::vector<PrimitiveCase> cases = {
        {"cube", [] { return GeometryTool::getCube(2, 4, 6); }, 36, 36, true},
        {"sphere 4x2", [] { return GeometryTool::getSphere(1, 4, 2); }, 15, 48, false},
        {"sphere 36x18", [] { return GeometryTool::getSphere(2, 36, 18); }, 37 * 19, 6 * 36 * 18,
         false},
        {"pyramid", [] { return GeometryTool::getPyramid(30, 10, 50); }, 16, 18, true},
        {"cylinder", [] { return GeometryTool::getCylinder(1, 1, 2, 4, 1, true); }, 20, 48, true},
        {"truncated cone", [] { return GeometryTool::getCylinder(30, 10, 50, 36, 1, true); },
         2 * 37 + 2 * 37, 6 * 36 + 6 * 36, true},
        {"three stacks", [] { return GeometryTool::getCylinder(2, 2, 50, 36, 3, true); },
         4 * 37 + 2 * 37, 6 * 36 * 3 + 6 * 36, true},
        {"cone with its tip down", [] { return GeometryTool::getCylinder(0, 1, 1, 8, 1, false); },
         2 * 9 + 2 * 9, 6 * 8 + 6 * 8, true},
        {"cone with its tip up", [] { return GeometryTool::getCylinder(1, 0, 1, 8, 1, false); },
         2 * 9 + 2 * 9, 6 * 8 + 6 * 8, true},
        {"no sectors", [] { return GeometryTool::getCylinder(1, 1, 1, 0, 1, false); }, 4, 0, true},
        {"arrow", [] { return GeometryTool::getArrow(1, 10, 8); }, 72, 192, true},
        {"short arrow", [] { return GeometryTool::getArrow(1, 2, 8); }, 72, 192, true},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PositionIndices m = c.build();
        EXPECT_EQ(m.positions.size(), c.vertices);
        EXPECT_EQ(m.normals.size(), m.positions.size());
        EXPECT_EQ(m.uvs.size(), m.positions.size());
        EXPECT_EQ(m.indices.size(), c.indices);
        EXPECT_TRUE(std::all_of(m.indices.begin(), m.indices.end(),
                                [&](std::uint32_t i) { return i < m.positions.size(); }));
        for (size_t i = 0; i < m.normals.size(); ++i) {
            const glm::vec3& n = m.normals[i];
            // Catches a zero vector that was normalised, which the cone tips and the cylinder
            // without sectors could produce. A failure here ends the whole test, including the
            // rows still to come.
            ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z))
                << "vertex " << i;
            // For the sphere of radius 2 the expected normal length is therefore 2, not 1.
            const float expectedLength = c.unitNormals ? 1.0f : glm::length(m.positions[i]);
            EXPECT_NEAR(glm::length(n), expectedLength, 1e-5f) << "vertex " << i;
        }
    }
}

TEST(GeometryTool, IndicesFromVerticesCountWithoutMerging)
{
    const glm::vec3 p(1, 2, 3);
    // Three equal points still get three indices, because positions are numbered and not compared.
    EXPECT_EQ(GeometryTool::getIndicesFromVertices({p, p, p}),
              (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(GeometryTool::getIndicesFromVertices({}).empty());
}

TEST(GeometryTool, NormalsAverageAdjacentTrianglesByCount)
{
    // The areas are 5000 and 0.5. Weighting by area would leave the normal of vertex 0 almost at
    // +z, while counting each triangle once gives the even mean of (0, 0, 1) and (0, -1, 0).
    PositionIndices m;
    // A large triangle facing +z and a tiny one facing -y share vertex 0;
    // a collapsed triangle and one with an index out of range add nothing.
    m.positions = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 0.01f}, {5, 5, 5}, {7, 7, 7}};
    // Read in threes: (0, 1, 2) faces +z, (0, 1, 3) faces -y, (4, 4, 0) is collapsed and (4, 0,
    // 99) points past the six positions.
    m.indices = {0, 1, 2, 0, 1, 3, 4, 4, 0, 4, 0, 99};
    GeometryTool::calcNormalAutomatically(m);
    ASSERT_EQ(m.normals.size(), 6u);
    EXPECT_TRUE(near(m.normals[0], glm::normalize(glm::vec3(0, -1, 1))));
    EXPECT_TRUE(near(m.normals[1], glm::normalize(glm::vec3(0, -1, 1))));
    EXPECT_TRUE(near(m.normals[2], {0, 0, 1}));
    EXPECT_TRUE(near(m.normals[3], {0, -1, 0}));
    // A vertex that collects no direction gets +y as its fallback, so no normal is left at zero
    // length.
    EXPECT_TRUE(near(m.normals[4], {0, 1, 0})); // only in triangles without a direction
    EXPECT_TRUE(near(m.normals[5], {0, 1, 0})); // in no triangle
}

TEST(GeometryTool, CubeFacesPointOutward)
{
    const PositionIndices m = GeometryTool::getCube(2, 4, 6);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    EXPECT_TRUE(near(lo, {-1, -2, -3}));
    EXPECT_TRUE(near(hi, {1, 2, 3}));

    // This order is part of the layout. Face f owns triangles 2f and 2f + 1 and vertices 6f to 6f
    // + 5, so face 3 (+x) has triangles 6 and 7 and vertices 18 to 23.
    const glm::vec3 faceAxes[6] = {{0, 0, -1}, {0, 0, 1},  {-1, 0, 0},
                                   {1, 0, 0},  {0, -1, 0}, {0, 1, 0}};
    for (size_t face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        for (size_t t = 2 * face; t < 2 * face + 2; ++t)
            EXPECT_TRUE(near(faceNormal(m, t), faceAxes[face]));
        // The stored normals must agree with the winding checked above. Faces share no vertices,
        // so each corner keeps the flat normal of its own face.
        for (size_t v = 6 * face; v < 6 * face + 6; ++v)
            EXPECT_TRUE(near(m.normals[v], faceAxes[face]));
    }
    EXPECT_EQ(m.uvs[1], glm::vec2(1, 1));
    EXPECT_EQ(m.uvs[35], glm::vec2(0, 0));
}

TEST(GeometryTool, SphereGridAndPoles)
{
    // Vertices run down one meridian before the next starts, three to a meridian here. Index 4 is
    // thus meridian 1, ring 1, which gives the texture coordinate (1/4, 1/2).
    const PositionIndices small = GeometryTool::getSphere(1, 4, 2);
    EXPECT_TRUE(near(small.positions[0], {0, 1, 0}));  // north pole of the first meridian
    EXPECT_TRUE(near(small.positions[2], {0, -1, 0})); // south pole
    EXPECT_TRUE(near(small.positions[4], {0, 0, 1}));  // equator at a quarter turn
    EXPECT_EQ(small.uvs[4], glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(small.normals[4], small.positions[4]);

    // Each cell joins its four neighbouring grid vertices, also with X != Y.
    const PositionIndices m = GeometryTool::getSphere(1, 36, 18);
    // Vertices on one meridian: 18 stacks need 19 rings.
    const std::uint32_t column = 19;
    // First, middle and last meridian. For 35 the neighbour is meridian 36, the repeated seam, so
    // the indices do not wrap round to 0.
    for (std::uint32_t i : {0u, 17u, 35u}) {
        for (std::uint32_t j : {0u, 9u, 17u}) {
            // For i = 17 and j = 9 the cell starts at index 1890 and a is 332, so the two
            // triangles are 332, 333, 351 and 351, 333, 352.
            const size_t cell = 6 * (i * 18 + j);
            const std::uint32_t a = i * column + j;
            const std::vector<std::uint32_t> expected = {a,          a + 1, a + column,
                                                         a + column, a + 1, a + column + 1};
            EXPECT_EQ(
                std::vector<std::uint32_t>(m.indices.begin() + cell, m.indices.begin() + cell + 6),
                expected);
        }
    }
    // Without sectors the sphere is an empty mesh, whereas the cylinder above keeps its four
    // vertices.
    EXPECT_TRUE(GeometryTool::getSphere(1, 0, 4).positions.empty());
}

TEST(GeometryTool, PyramidSidesFaceInward)
{
    const float a = 30, b = 10, c = 50;
    const PositionIndices m = GeometryTool::getPyramid(a, b, c);
    EXPECT_TRUE(near(m.positions[0], {0, 0, c}));
    EXPECT_TRUE(near(m.positions[14], {a, -b, -c}));
    // The side through the apex and the base edge at y = b has the outward normal (0, 2c, b). The
    // expected vector is its negative, so the test pins a normal that points into the pyramid.
    EXPECT_TRUE(near(m.normals[1], glm::normalize(glm::vec3(0, -2 * c, -b))));
    // Twelve side vertices come first, three to a side, and the four base corners follow them.
    for (size_t v = 12; v < 16; ++v)
        EXPECT_TRUE(near(m.normals[v], {0, 0, -1}));
    EXPECT_EQ(m.uvs[0], glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(m.uvs[14], glm::vec2(1.0f, 1.0f));
}

TEST(GeometryTool, CylinderCapsAndSide)
{
    const PositionIndices m = GeometryTool::getCylinder(1, 1, 2, 4, 1, true);
    const PositionIndices same = GeometryTool::getCylinder(1, 1, 2, 4, 1, false);
    // For this shape the last argument changes neither positions nor indices, and the comparison
    // is exact.
    EXPECT_EQ(m.positions, same.positions);
    EXPECT_EQ(m.indices, same.indices);

    // The two side rings of 5 take vertices 0 to 9. Each cap then stores its centre followed by
    // its four rim vertices.
    const std::uint32_t bottom = 10, top = 15;
    EXPECT_TRUE(near(m.positions[bottom], {0, 0, -1}));
    EXPECT_TRUE(near(m.positions[top], {0, 0, 1}));
    for (std::uint32_t v = bottom; v < top; ++v)
        EXPECT_TRUE(near(m.normals[v], {0, 0, -1}));
    for (std::uint32_t v = top; v < 20; ++v)
        EXPECT_TRUE(near(m.normals[v], {0, 0, 1}));
    for (std::uint32_t v = 0; v < bottom; ++v) { // horizontal and outward round the side
        EXPECT_NEAR(m.normals[v].z, 0.0f, kTol);
        // The radius is 1 and the normal horizontal, so an outward normal gives a product near 1
        // and an inward one near -1.
        EXPECT_GT(glm::dot(m.normals[v], m.positions[v]), 0.5f);
    }

    // Every triangle runs counter-clockwise seen from outside.
    for (size_t t = 0; t < m.indices.size() / 3; ++t) {
        // The body is convex and centred on the origin, so the direction to a triangle's centre
        // serves as the outward reference.
        const glm::vec3 centre =
            (m.positions[m.indices[3 * t]] + m.positions[m.indices[3 * t + 1]] +
             m.positions[m.indices[3 * t + 2]]) /
            3.0f;
        EXPECT_GT(glm::dot(faceNormal(m, t), centre), 0.0f) << "triangle " << t;
    }
    // The last cap triangles close the fan back to the first rim vertex.
    EXPECT_EQ(std::vector<std::uint32_t>(m.indices.begin() + 33, m.indices.begin() + 36),
              (std::vector<std::uint32_t>{bottom, bottom + 1, bottom + 4}));
    // Of the 48 indices the side takes 24 and each cap 12. The top closes with 15, 19, 16 and the
    // bottom with 10, 11, 14, in opposite sense because the caps face opposite ways.
    EXPECT_EQ(std::vector<std::uint32_t>(m.indices.begin() + 45, m.indices.end()),
              (std::vector<std::uint32_t>{top, top + 4, top + 1}));
}

TEST(GeometryTool, ArrowHeadAndShaft)
{
    const PositionIndices m = GeometryTool::getArrow(1, 10, 8);
    // The head comes first in the mesh: with 8 sectors, two side rings and two caps of 9 vertices
    // each.
    const size_t headVertices = 36;
    float lo = 1e9f, hi = -1e9f, headTop = -1e9f;
    for (size_t v = 0; v < m.positions.size(); ++v) {
        lo = std::min(lo, m.positions[v].z);
        hi = std::max(hi, m.positions[v].z);
        if (v < headVertices)
            headTop = std::max(headTop, m.positions[v].z);
    }
    EXPECT_NEAR(lo, -5, kTol); // the tip
    EXPECT_NEAR(hi, 5, kTol);
    EXPECT_NEAR(headTop, -3, kTol); // H = 2
    EXPECT_NEAR(glm::length(glm::vec2(m.positions[headVertices + 2])), 0.5f, kTol);
    // The second half of the 192 indices belongs to the shaft. They must be shifted by the head's
    // vertex count, or the shaft would be drawn with head vertices.
    EXPECT_EQ(m.indices[192 / 2], headVertices);
    // Away from the tip the cone's side normals lean down, away from the tip.
    EXPECT_LT(m.normals[9 + 3].z, 0.0f);
    // Index 12 is the fourth vertex of the second side ring, as each ring holds 9.
    EXPECT_GT(glm::length(glm::vec2(m.normals[9 + 3])), 0.5f);

    const PositionIndices shortArrow = GeometryTool::getArrow(1, 2, 8);
    float shortHeadTop = -1e9f;
    for (size_t v = 0; v < headVertices; ++v)
        shortHeadTop = std::max(shortHeadTop, shortArrow.positions[v].z);
    // With L = 2 and W = 1, 0.4 L is 0.8 and 2 W is 2, so the smaller 0.8 is used and the head
    // ends at -0.2. For L = 10 above, 0.4 L is 4 and the limit of 2 applies.
    EXPECT_NEAR(shortHeadTop, -1 + 0.8f, kTol); // H = 0.4 L when that is below 2 W
}
