#include "simulation/DualContour.h"
#include "tests/simulation/StockTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

#include <glm/ext/quaternion_trigonometric.hpp>

using brenwick::test::feedMove;
using tridexel::BrickRange;
using tridexel::ParsedProgram;
using tridexel::SurfaceMesh;
using tridexel::TriDexelStock;

namespace {

using Key3 = std::array<float, 3>;

Key3 key(const glm::vec3& v)
{
    return {v.x, v.y, v.z};
}

// Edges between welded positions: each must be used once in each direction
// for a closed, consistently oriented surface.
bool closedAndConsistent(const SurfaceMesh& mesh)
{
    std::map<std::pair<Key3, Key3>, int> directed;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int c = 0; c < 3; ++c) {
            const Key3 a = key(mesh.vertices[mesh.indices[t + c]].position);
            const Key3 b = key(mesh.vertices[mesh.indices[t + (c + 1) % 3]].position);
            ++directed[{a, b}];
        }
    }
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1) {
            return false;
        }
    }
    return !directed.empty();
}

double signedVolume(const SurfaceMesh& mesh)
{
    double volume = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::dvec3 a(mesh.vertices[mesh.indices[t]].position);
        const glm::dvec3 b(mesh.vertices[mesh.indices[t + 1]].position);
        const glm::dvec3 c(mesh.vertices[mesh.indices[t + 2]].position);
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

tridexel::MillingTool flatEnd(double radius)
{
    tridexel::MillingTool tool;
    tool.kind = 1;
    tool.radius = radius;
    tool.fluteLength = 20;
    return tool;
}

// A square pocket 3 deep cut by a flat end of radius 3.
void cutPocket(TriDexelStock& stock)
{
    ParsedProgram program;
    program.activeTool = flatEnd(3);
    const glm::dvec3 corners[] = {{7, 7, -3}, {13, 7, -3}, {13, 13, -3}, {7, 13, -3}, {7, 7, -3}};
    for (int c = 0; c + 1 < 5; ++c) {
        program.moves.push_back(feedMove(corners[c], corners[c + 1]));
    }
    program.moves.push_back(feedMove({7, 7, -3}, {13, 13, -3}));
    stock.cutMoves(program, 0, program.moves.size());
}

} // namespace

TEST(DualContour, FreshBoxIsClosedOutwardAndFlatOnTopAndBottom)
{
    const TriDexelStock stock({0, 0, 0}, {4, 3, 2}, 0.5, {});
    const SurfaceMesh mesh = tridexel::buildDualContourMesh(stock, nullptr);
    ASSERT_FALSE(mesh.indices.empty());
    EXPECT_TRUE(closedAndConsistent(mesh));
    EXPECT_NEAR(signedVolume(mesh), 24.0, 24.0 * 0.1);
    int top = 0;
    int bottom = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& c = mesh.vertices[mesh.indices[t + 2]];
        for (const float z : {2.0f, 0.0f}) {
            if (a.position.z == z && b.position.z == z && c.position.z == z) {
                const glm::vec3 up(0, 0, z > 0 ? 1 : -1);
                EXPECT_EQ(a.normal, up);
                EXPECT_EQ(b.normal, up);
                EXPECT_EQ(c.normal, up);
                ++(z > 0 ? top : bottom);
            }
        }
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
    // Every vertex lies on a face of the box or within a cell of an edge.
    for (const auto& v : mesh.vertices) {
        const glm::vec3 p = v.position;
        const bool onFace = p.x == 0 || p.x == 4 || p.y == 0 || p.y == 3 || p.z == 0 || p.z == 2;
        EXPECT_TRUE(onFace || std::min({p.x, 4 - p.x, p.y, 3 - p.y}) < 0.5f)
            << p.x << ", " << p.y << ", " << p.z;
    }
}

TEST(DualContour, NoMaterialOrNoBoundaryGivesAnEmptyMesh)
{
    TriDexelStock stock({0, 0, 0}, {20, 20, 20}, 0.5, {});
    // A brick deep inside the material sees no sign change.
    const BrickRange inner{10, 10, 10, 14, 14, 14};
    EXPECT_TRUE(tridexel::buildDualContourMesh(stock, &inner).indices.empty());
    for (int axis = 0; axis < 3; ++axis) {
        for (auto& dexel : stock.grid(axis).dexels) {
            dexel.clear();
        }
    }
    const SurfaceMesh empty = tridexel::buildDualContourMesh(stock, nullptr);
    EXPECT_TRUE(empty.indices.empty());
    EXPECT_TRUE(empty.vertices.empty());
}

TEST(DualContour, PocketFloorIsFlatWithASharpWallExceptOnACylinder)
{
    for (const bool cylinder : {false, true}) {
        TriDexelStock::Options options;
        options.cylinder = cylinder;
        // The cylinder about X fills the box's Y-Z square.
        TriDexelStock stock({0, 0, -20}, {20, 20, 0}, 0.25, options);
        cutPocket(stock);
        const SurfaceMesh mesh = tridexel::buildDualContourMesh(stock, nullptr);
        EXPECT_TRUE(closedAndConsistent(mesh)) << "cylinder " << cylinder;
        int floorUp = 0;
        int wallFoot = 0;
        for (const auto& v : mesh.vertices) {
            const glm::vec3 p = v.position;
            if (std::fabs(p.z + 3.0f) > 1e-5f || p.x < 3 || p.x > 17 || p.y < 3 || p.y > 17) {
                continue;
            }
            if (v.normal == glm::vec3(0, 0, 1)) {
                ++floorUp;
            } else if (v.normal.z < 0.9f) {
                ++wallFoot; // the same corner seen from the wall
            }
        }
        // Flat copies duplicate positions; a cylinder stock makes none.
        std::map<Key3, int> positions;
        for (const auto& v : mesh.vertices) {
            ++positions[key(v.position)];
        }
        if (!cylinder) {
            EXPECT_GT(floorUp, 50);
            EXPECT_GT(wallFoot, 0);
            EXPECT_LT(positions.size(), mesh.vertices.size());
        } else {
            EXPECT_EQ(positions.size(), mesh.vertices.size());
        }
    }
}

TEST(DualContour, BrickMeshesTogetherEqualTheWholeMesh)
{
    TriDexelStock stock({0, 0, -8}, {20, 21, 0}, 0.3, {});
    cutPocket(stock);
    ParsedProgram program;
    tridexel::MillingTool ball = flatEnd(1.5);
    ball.kind = 0;
    program.activeTool = ball;
    program.moves.push_back(feedMove({2, 18, -1}, {18, 16, -5}));
    stock.cutMoves(program, 0, 1);

    using Triangle = std::array<float, 18>;
    const auto triangles = [](const SurfaceMesh& mesh) {
        std::vector<Triangle> list;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            Triangle tri;
            for (int c = 0; c < 3; ++c) {
                const auto& v = mesh.vertices[mesh.indices[t + c]];
                for (int a = 0; a < 3; ++a) {
                    tri[6 * c + a] = v.position[a];
                    tri[6 * c + 3 + a] = v.normal[a];
                }
            }
            list.push_back(tri);
        }
        std::sort(list.begin(), list.end());
        return list;
    };
    const std::vector<Triangle> whole = triangles(tridexel::buildDualContourMesh(stock, nullptr));
    const std::uint64_t n[3] = {stock.gridZ.count1, stock.gridZ.count2, stock.gridX.count2};
    ASSERT_GT(n[0], 32u);
    SurfaceMesh joined;
    std::size_t bricks = 0;
    for (std::uint64_t z = 0; z <= n[2]; z += 32) {
        for (std::uint64_t y = 0; y <= n[1]; y += 32) {
            for (std::uint64_t x = 0; x <= n[0]; x += 32) {
                const BrickRange range{x,
                                       y,
                                       z,
                                       std::min(x + 32, n[0] + 1),
                                       std::min(y + 32, n[1] + 1),
                                       std::min(z + 32, n[2] + 1)};
                const SurfaceMesh part = tridexel::buildDualContourMesh(stock, &range);
                const auto base = static_cast<std::uint32_t>(joined.vertices.size());
                joined.vertices.insert(joined.vertices.end(), part.vertices.begin(),
                                       part.vertices.end());
                for (const std::uint32_t index : part.indices) {
                    joined.indices.push_back(base + index);
                }
                ++bricks;
            }
        }
    }
    EXPECT_GT(bricks, 1u);
    EXPECT_TRUE(triangles(joined) == whole);
    EXPECT_EQ(triangles(joined).size(), whole.size());
}

TEST(DualContour, AnIntervalEndWithinTheToleranceOfAPointCounts)
{
    // A 4 mm cube at cell 1: lattice coordinates 0.5, 1.5, 2.5, 3.5 on
    // each axis. Along axis a the points at 2.5 are decided by grid a, whose
    // dexels hold material up to 2.5 + d: grid b holds material everywhere,
    // grid c only where the coordinate along a is below 2. A point within
    // 1e-8 of an interval counts as inside, farther off it does not, on
    // each axis and in the whole mesh and a brick's alike.
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        const auto mesh = [&](double d, const BrickRange* brick) {
            TriDexelStock stock({0, 0, 0}, {4, 4, 4}, 1.0, {});
            for (auto& dexel : stock.grid(a).dexels)
                dexel = {{0.0, 0.2}, {0.3, 2.5 + d}};
            tridexel::DexelGrid& cut = stock.grid(c);
            for (std::uint64_t q = 0; q < cut.count2; ++q) {
                for (std::uint64_t p = 0; p < cut.count1; ++p) {
                    const double along = tridexel::firstTransverse(c) == a
                                             ? cut.min1 + (static_cast<double>(p) + 0.5)
                                             : cut.min2 + (static_cast<double>(q) + 0.5);
                    if (along > 2.0)
                        cut.dexels[p + q * cut.count1].clear();
                }
            }
            EXPECT_EQ(stock.grid(b).dexels.front().size(), 1u);
            return tridexel::buildDualContourMesh(stock, brick).indices;
        };
        const BrickRange brick{0, 0, 0, 6, 6, 6};
        for (const BrickRange* range : {static_cast<const BrickRange*>(nullptr), &brick}) {
            const std::vector<std::uint32_t> inside = mesh(0.25, range);
            const std::vector<std::uint32_t> outside = mesh(-0.25, range);
            ASSERT_NE(inside, outside) << a;
            EXPECT_EQ(mesh(0.5e-8, range), inside) << a;
            EXPECT_EQ(mesh(-0.5e-8, range), inside) << a;
            EXPECT_EQ(mesh(-2e-8, range), outside) << a;
        }
    }
}

namespace {

// FNV-1a over the vertices' float bits and the indices, in mesh order.
std::uint64_t meshBytes(const SurfaceMesh& mesh)
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto feed = [&](std::uint32_t word) {
        for (int b = 0; b < 4; ++b) {
            hash = (hash ^ ((word >> (8 * b)) & 0xFFu)) * 1099511628211ull;
        }
    };
    for (const auto& v : mesh.vertices) {
        for (const glm::vec3& p : {v.position, v.normal}) {
            for (int a = 0; a < 3; ++a) {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &p[a], sizeof bits);
                feed(bits);
            }
        }
    }
    for (const std::uint32_t index : mesh.indices) {
        feed(index);
    }
    return hash;
}

// A plate with a pocket, a hole through it, a ramp of a ball end and a
// pass of a flat end tilted about X: walls, floors, a bore and slopes.
TriDexelStock milledPlate(bool cylinder)
{
    TriDexelStock::Options options;
    options.cylinder = cylinder;
    TriDexelStock stock({0, 0, -8}, {23.9, 21.7, 0}, 0.37, options);
    cutPocket(stock);
    ParsedProgram program;
    program.activeTool = flatEnd(1.6);
    program.moves.push_back(feedMove({18, 5, 1}, {18, 5, -9}));
    stock.cutMoves(program, 0, 1);
    tridexel::MillingTool ball = flatEnd(1.5);
    ball.kind = 0;
    program.activeTool = ball;
    program.moves = {feedMove({2, 18, -0.5}, {21, 15, -5})};
    stock.cutMoves(program, 0, 1);
    program.activeTool = flatEnd(1.0);
    tridexel::ProgramMove tilted = feedMove({3, 2, -1}, {12, 4, -2});
    tilted.startOrientation = glm::angleAxis(0.35, glm::dvec3(1, 0, 0));
    tilted.endOrientation = tilted.startOrientation;
    program.moves = {tilted};
    stock.cutMoves(program, 0, 1);
    return stock;
}

} // namespace

// The mesh of a milled plate, whole and one brick of it, on a box and a
// cylinder stock, is pinned to the last bit: the meshing may get faster,
// never different. (Pinned again when the vertices came to follow the
// dexels' exact ends, DualContourAccuracy.)
TEST(DualContour, MilledPlateMeshKeepsItsBytes)
{
    struct Case
    {
        bool cylinder;
        bool brick;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {false, false, 0x7d97f486d441eb75ull},
        {false, true, 0x0f40082c47761b86ull},
        {true, false, 0xf14010760c310cafull},
        {true, true, 0x47896cb3cf2b5249ull},
    };
    const BrickRange brick{16, 16, 0, 48, 48, 32};
    for (const Case& c : cases) {
        const TriDexelStock stock = milledPlate(c.cylinder);
        const SurfaceMesh mesh = tridexel::buildDualContourMesh(stock, c.brick ? &brick : nullptr);
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(meshBytes(mesh), c.bytes) << "cylinder " << c.cylinder << ", brick " << c.brick
                                            << std::hex << ": 0x" << meshBytes(mesh);
    }
}
