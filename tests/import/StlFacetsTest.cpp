// STL facets the mesh library reads wrong on its own: polygons of more than
// three vertices and facet normals of zero length, not finite or pointing
// against the vertices' turn.

#include "tests/import/ImportFiles.h"

#include "import/loader/MeshFileContent.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using StlPolygonFacets = importtest::ImportFolder;

struct Vertex
{
    float x, y, z;
};

// Writes one ASCII facet with as many vertices as the list holds. The normal goes in as text, not
// as numbers, so a case can put in words such as "nan nan nan" or "inf 0 0" exactly as a file
// would hold them.
std::string facet(const std::string& normal, std::initializer_list<Vertex> vertices)
{
    std::string s = "  facet normal " + normal + "\n    outer loop\n";
    for (const Vertex& v : vertices)
        s += fmt::format("      vertex {} {} {}\n", v.x, v.y, v.z);
    return s + "    endloop\n  endfacet\n";
}

std::string solid(const std::string& facets)
{
    return "solid polygons\n" + facets + "endsolid polygons\n";
}

// A unit-less 2 x 2 square in z = 0, counter-clockwise seen from +z.
const std::string kSquare = facet("0 0 1", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
// A pentagon in the plane x = 3, its normal +x.
const std::string kPentagon =
    facet("1 0 0", {{3, 0, 0}, {3, 2, 0}, {3, 3, 1}, {3, 2, 2}, {3, 0, 2}});

// Adds up half the length of each triangle's edge cross product. The sum has no sign, so a
// triangle turned the wrong way adds as much as a right one: this checks cover, not winding. A fan
// over the 2 x 2 square gives 2 + 2 = 4.
double area(const MeshFilePart& part)
{
    double sum = 0.0;
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const glm::vec3 a = part.positions[part.indices[i]];
        const glm::vec3 b = part.positions[part.indices[i + 1]];
        const glm::vec3 c = part.positions[part.indices[i + 2]];
        sum += 0.5 * glm::length(glm::cross(b - a, c - a));
    }
    return sum;
}

// Returns a reference into the content passed in, so the caller has to keep that content in a
// named variable for as long as it uses the part.
const MeshFilePart& onlyPart(const MeshFileContent& content)
{
    EXPECT_EQ(content.parts.size(), 1u);
    return content.parts.front();
}

TEST_F(StlPolygonFacets, PlanarPolygonsAreFannedIntoTrianglesCoveringTheirArea)
{
    const struct
    {
        const char* name;
        std::string text;
        std::size_t triangles;
        // Worked out by hand: the pentagon is a 2 x 2 square plus a tip of base 2 and height 1, so
        // 4 + 1 = 5; the square beside a small triangle is 4 + 0.5.
        double area;
    } cases[] = {
        {"a square", solid(kSquare), 2, 4.0},
        {"a pentagon", solid(kPentagon), 3, 5.0},
        {"a square beside a triangle",
         solid(kSquare + facet("0 0 1", {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}})), 3, 4.5},
    };
    for (const auto& c : cases) {
        for (bool join : {false, true}) {
            const std::string file = write("polygons.stl", c.text);
            const MeshFileContent content = readMeshFile(file, join);
            const MeshFilePart& part = onlyPart(content);
            // A polygon of n corners fans into n - 2 triangles. Joining may share vertices between
            // them but must leave the number of indices as it is.
            EXPECT_EQ(part.indices.size(), 3 * c.triangles) << c.name << " join " << join;
            EXPECT_NEAR(area(part), c.area, 1e-5) << c.name << " join " << join;
        }
        // Bytes in memory have no file name, so the extension is passed beside them to tell the
        // format.
        const MeshFileContent fromMemory =
            readMeshMemory(c.text.data(), c.text.size(), ".stl", false);
        EXPECT_NEAR(area(onlyPart(fromMemory)), c.area, 1e-5) << c.name << " from memory";
    }
}

TEST_F(StlPolygonFacets, APolygonOutOfOnePlaneIsRefusedNamingItsFacet)
{
    // Three corners lie at z = 0 and the third is lifted to z = 1. A sound square stands before
    // it, so the error has to count facets from 1 and name facet 2.
    const std::string bent = facet("0 0 1", {{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 2, 0}});
    const std::string file = write("bent.stl", solid(kSquare + bent));
    try {
        readMeshFile(file, false);
        // Reached when the read returns normally; without it a polygon that was accepted would
        // pass the test unnoticed.
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "STL facet 2 has 4 vertices that are not in one plane");
    }
}

TEST_F(StlPolygonFacets, UnusableOrInwardNormalsAreWorkedOutFromTheVertices)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::array<float, 9> triangle{0, 0, 0, 2, 0, 0, 0, 2, 0};
    auto binary = [&](float nx, float ny, float nz) {
        std::string s = importtest::binaryStl(1, {triangle});
        const float normal[3] = {nx, ny, nz};
        // A binary STL opens with an 80-byte header and a 4-byte facet count, so the first facet's
        // normal starts at byte 84. Its three floats are overwritten and the corners after them
        // stay.
        std::memcpy(s.data() + 84, normal, sizeof normal);
        return s;
    };
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"ascii zero", solid(facet("0 0 0", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}))},
        {"ascii nan", solid(facet("nan nan nan", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}))},
        {"ascii inf", solid(facet("inf 0 0", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}))},
        {"ascii square", solid(facet("0 0 0", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}))},
        {"binary zero", binary(0, 0, 0)},
        {"binary nan", binary(nan, 0, 1)},
        {"binary inf", binary(0, inf, 0)},
        // Stored pointing inward, against the corners' turn.
        {"ascii inward", solid(facet("0 0 -1", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}))},
        {"ascii inward square",
         solid(facet("-0.1 0 -1", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}))},
        {"binary inward", binary(0, 0, -1)},
    };
    for (const auto& c : cases) {
        const MeshFileContent content = readMeshFile(write("normals.stl", c.bytes), false);
        const MeshFilePart& part = onlyPart(content);
        // The loop below checks nothing when there are no normals, so their number is settled
        // first.
        ASSERT_EQ(part.normals.size(), part.positions.size()) << c.name;
        for (const glm::vec3& n : part.normals) {
            // The corners of each case turn counter-clockwise seen from +z, hence one expected
            // normal for all. The "-0.1 0 -1" case tells a recomputed normal from a negated one:
            // flipping it would leave x near 0.1. A NaN fails these comparisons too.
            EXPECT_NEAR(n.x, 0.0f, 1e-6f) << c.name;
            EXPECT_NEAR(n.y, 0.0f, 1e-6f) << c.name;
            EXPECT_NEAR(n.z, 1.0f, 1e-6f) << c.name;
        }
    }
}

} // namespace
