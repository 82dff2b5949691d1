// Mesh files as other programs write them, over a seeded family of closed
// parts: whatever the style, the reader gives back the part's surface as
// written (its box, its area without the zero-area slivers and duplicates
// a messy file adds) with every normal pointing the way its triangle's
// corners turn, never the stored normal where that disagrees.

#include "tests/import/ImportFiles.h"
#include "tests/support/MeshStyles.h"

#include "import/loader/MeshFileContent.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using StlOtherStylesFamily = importtest::ImportFolder;

// A closed block from the seed: a bumpy top over a grid, flat sides and
// floor, wound counter-clockwise seen from outside, somewhere off the
// origin.
std::vector<glm::vec3> seededBlock(std::uint32_t seed)
{
    std::mt19937 dice(seed * 2654435761u + 5u);
    const auto between = [&](float low, float high) {
        return low + (high - low) * static_cast<float>(dice() % 10000) / 10000.0f;
    };
    const float sx = between(20.0f, 90.0f), sy = between(15.0f, 60.0f), h = between(3.0f, 14.0f);
    const glm::vec3 at(between(-200.0f, 200.0f), between(-200.0f, 200.0f), between(-20.0f, 20.0f));
    const int nx = 9, ny = 7;
    std::vector<float> z(static_cast<std::size_t>((nx + 1) * (ny + 1)));
    for (float& v : z)
        v = h * between(0.6f, 1.0f);
    const auto top = [&](int i, int j) {
        return at +
               glm::vec3(sx * i / nx, sy * j / ny, z[static_cast<std::size_t>(j * (nx + 1) + i)]);
    };
    const auto low = [&](int i, int j) { return at + glm::vec3(sx * i / nx, sy * j / ny, 0.0f); };
    std::vector<glm::vec3> t;
    const auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        t.insert(t.end(), {a, b, c, a, c, d});
    };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            quad(top(i, j), top(i + 1, j), top(i + 1, j + 1), top(i, j + 1));
            quad(low(i, j), low(i, j + 1), low(i + 1, j + 1), low(i + 1, j));
        }
    for (int i = 0; i < nx; ++i) {
        quad(low(i, 0), low(i + 1, 0), top(i + 1, 0), top(i, 0));
        quad(low(i + 1, ny), low(i, ny), top(i, ny), top(i + 1, ny));
    }
    for (int j = 0; j < ny; ++j) {
        quad(low(0, j + 1), low(0, j), top(0, j), top(0, j + 1));
        quad(low(nx, j), low(nx, j + 1), top(nx, j + 1), top(nx, j));
    }
    return t;
}

struct Surface
{
    glm::vec3 low{1e30f}, high{-1e30f};
    double area = 0.0;
    // Positive for a closed shell wound counter-clockwise seen from
    // outside, negative wound inside out, smaller where they disagree.
    double volume = 0.0;
    // Triangles whose corner normals point against their winding.
    int against = 0;
};

Surface surfaceOf(const MeshFileContent& content, bool filesNormals = true)
{
    Surface s;
    for (const MeshFilePart& part : content.parts)
        for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
            const glm::vec3 a = part.positions[part.indices[i]];
            const glm::vec3 b = part.positions[part.indices[i + 1]];
            const glm::vec3 c = part.positions[part.indices[i + 2]];
            s.low = glm::min(s.low, glm::min(a, glm::min(b, c)));
            s.high = glm::max(s.high, glm::max(a, glm::max(b, c)));
            const glm::vec3 cross = glm::cross(b - a, c - a);
            s.area += 0.5 * glm::length(cross);
            s.volume += glm::dot(glm::dvec3(a), glm::cross(glm::dvec3(b), glm::dvec3(c))) / 6.0;
            // A file without normals gets the library's smooth ones,
            // which may lean past a sliver's own at a sharp edge.
            if (part.normals.empty() || !filesNormals || glm::length(cross) <= 1e-6f)
                continue;
            for (int k = 0; k < 3; ++k)
                if (glm::dot(part.normals[part.indices[i + k]], cross) < 0.0f) {
                    ++s.against;
                    break;
                }
        }
    return s;
}

Surface surfaceOf(const std::vector<glm::vec3>& t)
{
    MeshFileContent content;
    MeshFilePart part;
    part.positions = t;
    for (std::size_t i = 0; i < t.size(); ++i)
        part.indices.push_back(static_cast<std::uint32_t>(i));
    content.parts.push_back(part);
    return surfaceOf(content);
}

// The shapes a file may hold the block in, and the sign its read volume
// takes: a shell wound against itself in places is read wound as most of
// it is; one wound inside out throughout is kept as written.
struct Winding
{
    const char* name;
    std::vector<glm::vec3> (*shape)(const std::vector<glm::vec3>&);
    double sign;
};

std::vector<glm::vec3> asWritten(const std::vector<glm::vec3>& t)
{
    return t;
}

std::vector<glm::vec3> everyThirdReversed(const std::vector<glm::vec3>& t)
{
    return meshstyles::mixedWinding(t, 3);
}

std::vector<glm::vec3> insideOut(const std::vector<glm::vec3>& t)
{
    return meshstyles::insideOut(t);
}

const Winding kWindings[] = {{"outward", asWritten, 1.0},
                             {"every third reversed", everyThirdReversed, 1.0},
                             {"inside out", insideOut, -1.0}};

TEST_F(StlOtherStylesFamily, EveryStyleReadsBackThePartsSurfaceWithNormalsAlongTheWinding)
{
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const Winding& winding = kWindings[seed % std::size(kWindings)];
        const std::vector<glm::vec3> block = winding.shape(seededBlock(seed));
        const Surface expected = surfaceOf(seededBlock(seed));
        for (const meshstyles::Style style : meshstyles::allStyles()) {
            const std::string name = std::string("seed ") + std::to_string(seed) + ", " +
                                     winding.name + ", " + meshstyles::styleName(style);
            const std::string file = write(std::string("part") + meshstyles::extensionOf(style),
                                           meshstyles::written(block, style, seed));
            for (const bool join : {false, true}) {
                SCOPED_TRACE(name + (join ? ", joined" : ", separate"));
                MeshFileContent content;
                try {
                    content = readMeshFile(file, join);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "not read: " << e.what();
                    continue;
                }
                const Surface read = surfaceOf(content, style != meshstyles::Style::Obj);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(read.low[k], expected.low[k], 1e-3f);
                    EXPECT_NEAR(read.high[k], expected.high[k], 1e-3f);
                }
                // A messy file's copies are dropped and its slivers add
                // nothing.
                EXPECT_NEAR(read.area, expected.area, 1e-4 * expected.area);
                EXPECT_NEAR(read.volume, winding.sign * expected.volume, 1e-4 * expected.volume);
                EXPECT_EQ(read.against, 0);
            }
        }
    }
}

using StlOtherStylesReader = importtest::ImportFolder;

// A unit cube, wound counter-clockwise seen from outside.
std::vector<glm::vec3> unitCube()
{
    std::vector<glm::vec3> t;
    const auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        t.insert(t.end(), {a, b, c, a, c, d});
    };
    quad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
    quad({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1});
    quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1});
    quad({1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1});
    quad({0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1});
    quad({1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1});
    return t;
}

TEST_F(StlOtherStylesReader, AShellIsReadWoundAsMostOfItIsWithoutCopiesOrRepeatedCorners)
{
    const std::vector<glm::vec3> cube = unitCube();
    std::vector<glm::vec3> topReversed = cube;
    std::swap(topReversed[7], topReversed[8]); // the top's two triangles
    std::swap(topReversed[10], topReversed[11]);
    std::vector<glm::vec3> copied = cube;
    copied.insert(copied.end(), {cube[3], cube[4], cube[5]});   // written twice
    copied.insert(copied.end(), {cube[4], cube[5], cube[3]});   // and again, turned
    copied.insert(copied.end(), {cube[0], cube[0], {9, 9, 9}}); // a corner repeated
    const struct
    {
        const char* name;
        std::vector<glm::vec3> triangles;
        std::size_t kept;
        double volume;
    } cases[] = {
        {"as written", cube, 12, 1.0},
        {"the top reversed", topReversed, 12, 1.0},
        {"inside out throughout", meshstyles::insideOut(cube), 12, -1.0},
        {"copies and a repeated corner", copied, 12, 1.0},
    };
    for (const auto& c : cases)
        for (const bool join : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (join ? ", joined" : ", separate"));
            const std::string bytes =
                meshstyles::written(c.triangles, meshstyles::Style::BinaryPlain);
            const MeshFileContent content =
                readMeshMemory(bytes.data(), bytes.size(), ".stl", join);
            ASSERT_EQ(content.parts.size(), 1u);
            EXPECT_EQ(content.parts.front().indices.size(), 3 * c.kept);
            const Surface read = surfaceOf(content);
            EXPECT_NEAR(read.volume, c.volume, 1e-6);
            EXPECT_NEAR(read.area, 6.0, 1e-6);
            EXPECT_EQ(read.against, 0);
            // The repeated corner's stray point is no part of the box.
            EXPECT_NEAR(read.high.x, 1.0f, 1e-6f);
            for (const glm::vec3& p : content.parts.front().positions)
                EXPECT_LE(p.x, 1.0f);
        }
}

TEST_F(StlOtherStylesReader, KeywordsInCapitalsAreReadAsTheirLowerCaseWords)
{
    const std::string triangle = "FACET NORMAL 0 0 1\r\n OUTER LOOP\r\n"
                                 "  VERTEX 0 0 0\r\n  Vertex 2 0 0\r\n  VERTEX 0 2 0\r\n"
                                 " ENDLOOP\r\nENDFACET\r\n";
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"all capitals", "SOLID PART ONE\r\n" + triangle + "ENDSOLID PART ONE\r\n"},
        {"capital solid only",
         "Solid part\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 2 0 0\n"
         "vertex 0 2 0\nendloop\nendfacet\nendsolid part\n"},
    };
    for (const auto& c : cases) {
        for (const bool fromMemory : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromMemory ? ", from memory" : ", from a file"));
            const MeshFileContent content =
                fromMemory ? readMeshMemory(c.text.data(), c.text.size(), ".stl", false)
                           : readMeshFile(write("capitals.stl", c.text), false);
            ASSERT_EQ(content.parts.size(), 1u);
            EXPECT_EQ(content.parts.front().indices.size(), 3u);
            const Surface read = surfaceOf(content);
            EXPECT_NEAR(read.area, 2.0, 1e-6);
            EXPECT_NEAR(read.high.x, 2.0f, 1e-6f);
        }
    }
}

} // namespace
