// Tool maps on the processor: profile checks, revolution meshes, the ray
// rasteriser and the pairing of hits into segments.
#include "cutsim/RevolutionMesh.h"
#include "geometry/MathConstants.h"
#include "libcutsim/src/ToolMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using cutsim::Dexel;
using cutsim::Mesh;
using cutsim::Tool;

// Checks the steps that turn a tool profile into a dexel map, each by itself and joined in
// BuildToolMap. BuildRevolutionMesh revolves the profile into triangles, RasterizeMesh samples a
// mesh on a grid of cells, and HitsToDexel pairs the heights found along a ray into segments.
// Expected values are worked out by hand from small shapes, and refused input is recognised by the
// type and, for most cases, the text of the exception.
TEST(ToolMapCpu, CylinderMapHoldsTheSolidInsideTheCircle)
{
    Tool tool;
    cutsim::BuildToolMap(tool, {2, 2}, {0, 10}, 24, 0.5f, {0, 0, 1});
    const cutsim::DexelMap& map = tool.map;
    // The circle is 4 mm wide, 8 cells of 0.5; the map may hold one or two more.
    EXPECT_GE(map.nx, 9u);
    EXPECT_LE(map.nx, 10u);
    EXPECT_GE(map.ny, 9u);
    EXPECT_LE(map.ny, 10u);
    EXPECT_NEAR(map.minX, -2.0f, 1e-5f);
    EXPECT_NEAR(map.maxY, 2.0f, 1e-5f);
    int inside = 0;
    for (std::uint64_t r = 0; r < map.ny; ++r) {
        for (std::uint64_t c = 0; c < map.nx; ++c) {
            // Samples are taken at cell centres: column 0 lies at -2 + 0.25 = -1.75.
            const float x = map.minX + (static_cast<float>(c) + 0.5f) * 0.5f;
            const float y = map.minY + (static_cast<float>(r) + 0.5f) * 0.5f;
            const Dexel& d = map.dexels[r * map.nx + c];
            const float distance = std::hypot(x, y);
            // The 24-sided outline comes as near as about 1.98 to the axis, so cells between 1.8
            // and 2.05 may fall either way and are not checked.
            if (distance < 1.8f) {
                ASSERT_EQ(d.count, 1) << c << ", " << r;
                EXPECT_NEAR(d.segments[0].zMin, 0.0f, 1e-4f);
                EXPECT_NEAR(d.segments[0].zMax, 10.0f, 1e-4f);
                ++inside;
            } else if (distance > 2.05f) {
                EXPECT_EQ(d.count, 0) << c << ", " << r;
            }
        }
    }
    // About 40 cells lie within 1.8, so this catches a grid on which the checks above hardly ran.
    EXPECT_GT(inside, 30);
    EXPECT_TRUE(map.zRangeValid);
    EXPECT_NEAR(tool.zMin, 0.0f, 1e-4f);
    EXPECT_NEAR(tool.zMax, 10.0f, 1e-4f);
}

TEST(ToolMapCpu, BadProfilesAreRefused)
{
    struct Case
    {
        std::vector<float> xs, ys;
        int segments;
        const char* message;
    };
    const Case cases[] = {
        {{1}, {0}, 24, "xs must contain at least 2 samples."},
        {{1, 2}, {0}, 24, "xs and ys must have the same number of samples."},
        {{-1, 2}, {0, 5}, 24, "xs must be non-negative because they are revolution radii."},
        {{1, 2}, {0, 5}, 2, "radialSegments must be >= 3."},
    };
    for (const Case& c : cases) {
        // Road 0 calls the mesh builder and road 1 the whole map build, which must refuse the same
        // profile with the same text.
        for (int road = 0; road < 2; ++road) {
            try {
                if (road == 0) {
                    Mesh mesh;
                    cutsim::BuildRevolutionMesh(mesh, c.xs, c.ys, c.segments, {0, 0, 1});
                } else {
                    Tool tool;
                    cutsim::BuildToolMap(tool, c.xs, c.ys, c.segments, 0.5f, {0, 0, 1});
                }
                ADD_FAILURE() << "no error: " << c.message;
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
    cutsim::DexelMap map;
    EXPECT_THROW(cutsim::RasterizeMesh(map, Mesh(), 0.5f), std::invalid_argument);
    Mesh mesh;
    cutsim::BuildRevolutionMesh(mesh, {1, 1}, {0, 1}, 8, {0, 0, 1});
    // NaN is neither above nor below 0, so a test for cell <= 0 would let it through; it has to be
    // refused like the others.
    for (float cell : {0.0f, -1.0f, std::nanf("")}) {
        try {
            cutsim::RasterizeMesh(map, mesh, cell);
            ADD_FAILURE() << "no error for cell " << cell;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "cellSize must be positive.");
        }
    }
    // The mesh is 2 mm wide, so this cell asks for about 2e9 columns and as many rows, which must
    // be refused before memory is requested.
    EXPECT_THROW(cutsim::RasterizeMesh(map, mesh, 1e-9f), std::length_error);
}

TEST(ToolMapCpu, RevolutionMeshLayout)
{
    Mesh mesh;
    const int n = 4;
    cutsim::BuildRevolutionMesh(mesh, {1, 2, 0.5f}, {0, 3, 5}, n, {0, 1, 0});
    // Three rings of 4 vertices and two cap centres give 14 vertices. Two bands of 4 quads make 16
    // triangles and the two caps 8 more, 24 in all.
    ASSERT_EQ(mesh.vertices.size(), 3u * n + 2u);
    ASSERT_EQ(mesh.triangles.size(), 2u * 2u * n + 2u * n);
    // Ring k, vertex j at angle j * 90 degrees about +Y.
    EXPECT_NEAR(mesh.vertices[1 * n + 1].z, 2.0f, 1e-6f);
    EXPECT_NEAR(mesh.vertices[1 * n + 1].y, 3.0f, 1e-6f);
    // The cap centres follow the rings, at 12 for the first ring and 13 for the last.
    EXPECT_EQ(mesh.vertices[3 * n], glm::vec3(0, 0, 0));
    EXPECT_EQ(mesh.vertices[3 * n + 1], glm::vec3(0, 5, 0));
    EXPECT_EQ(mesh.triangles[0], glm::u32vec3(0, n, n + 1));
    EXPECT_EQ(mesh.triangles[1], glm::u32vec3(0, n + 1, 1));
    // Cap triangles start at 16 and alternate between the first and the last ring, wound in
    // opposite directions. The final one, (13, 11, 8), closes the last ring by going from its last
    // vertex back to its first.
    const std::size_t caps = 2u * 2u * n;
    EXPECT_EQ(mesh.triangles[caps], glm::u32vec3(3 * n, 1, 0));
    EXPECT_EQ(mesh.triangles[caps + 1], glm::u32vec3(3 * n + 1, 2 * n, 2 * n + 1));
    EXPECT_EQ(mesh.triangles.back(), glm::u32vec3(3 * n + 1, 3 * n - 1, 2 * n));
}

TEST(ToolMapCpu, AxesOfTheRevolution)
{
    const std::vector<float> xs = {1, 1}, ys = {0, 4};
    Mesh zero, up, down, z;
    cutsim::BuildRevolutionMesh(zero, xs, ys, 6, {0, 0, 0});
    // Lengths of 5 here and 2 for z show that only the direction of the axis counts; the profile
    // keeps its height of 4.
    cutsim::BuildRevolutionMesh(up, xs, ys, 6, {0, 5, 0});
    cutsim::BuildRevolutionMesh(down, xs, ys, 6, {0, -1, 0});
    cutsim::BuildRevolutionMesh(z, xs, ys, 6, {0, 0, 2});
    EXPECT_EQ(zero.vertices, up.vertices) << "a zero axis is +Y";
    EXPECT_EQ(up.vertices.back(), glm::vec3(0, 4, 0));
    EXPECT_EQ(down.vertices.back(), glm::vec3(0, -4, 0)) << "a half turn about X";
    // Vertex 1 sits at 60 degrees, where z is sin 60, about 0.866. A half turn about X negates it,
    // while one about Z would leave it positive.
    EXPECT_NEAR(down.vertices[1].z, -std::sin(Math::kPiF / 3.0f), 1e-6f);
    EXPECT_NEAR(z.vertices.back().z, 4.0f, 1e-6f);
    EXPECT_NEAR(z.vertices.back().y, 0.0f, 1e-6f);
}

TEST(ToolMapCpu, HitsPairIntoSegments)
{
    using Segments = std::vector<std::pair<float, float>>;
    struct Case
    {
        std::vector<float> hits;
        Segments expected;
    };
    // In the third case 1.00005 merges into 1 but 1.0002 stays, leaving 1, 1.0002 and 3; the first
    // two pair up and 3 has no partner. The first case shows that hits may come in any order.
    const Case cases[] = {
        {{3, 1}, {{1, 3}}},
        {{1, 1.00005f, 3}, {{1, 3}}},                // close hits are one
        {{1, 1.00005f, 1.0002f, 3}, {{1, 1.0002f}}}, // odd last dropped
        {{2, 2.00005f}, {}},                         // a pair 0.00005 apart: no segment
        {{5}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // The cases are const, so HitsToDexel works on a copy.
        std::vector<float> hits = c.hits;
        Dexel dexel;
        cutsim::HitsToDexel(dexel, hits, cutsim::kHitTolerance);
        Segments got;
        for (int k = 0; k < dexel.count; ++k)
            got.emplace_back(dexel.segments[static_cast<std::size_t>(k)].zMin,
                             dexel.segments[static_cast<std::size_t>(k)].zMax);
        EXPECT_EQ(got, c.expected);
    }
    // More than 20 pairs keep the first 20.
    std::vector<float> many;
    // Pairs run from k to k + 0.5, far enough apart not to merge. Segment 19, the last one kept,
    // therefore starts at 19, and the ten pairs after it are dropped without an error.
    for (int k = 0; k < 30; ++k) {
        many.push_back(static_cast<float>(k));
        many.push_back(static_cast<float>(k) + 0.5f);
    }
    Dexel capped;
    cutsim::HitsToDexel(capped, many, cutsim::kHitTolerance);
    EXPECT_EQ(capped.count, 20);
    EXPECT_EQ(capped.segments[19].zMin, 19.0f);
}
