#include "simulation/prototypes/MarchingCubes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

using namespace mc;

namespace {

struct Field
{
    glm::ivec3 samples;
    std::vector<float> values;

    explicit Field(glm::ivec3 n, float fill = 1.0f)
        : samples(n), values(std::size_t(n.x) * n.y * n.z, fill)
    {
    }
    float& at(int x, int y, int z)
    {
        return values[(std::size_t(z) * samples.y + y) * samples.x + x];
    }
    SampleGrid grid() const
    {
        return {values.data(), samples - glm::ivec3(1), samples.x, long(samples.x) * samples.y};
    }
};

struct Mesh
{
    std::vector<MCVertex> vertices;
    std::vector<std::int32_t> indices;
};

Mesh extract(const Field& f)
{
    Mesh m;
    extractSurface(f.grid(), m.vertices, m.indices);
    return m;
}

} // namespace

TEST(MarchingCubesExtract, UniformGridsAreEmpty)
{
    for (float fill : {-1.0f, 1.0f, 0.0f, 1000.0f}) {
        Field f({4, 3, 5}, fill);
        const Mesh m = extract(f);
        EXPECT_TRUE(m.vertices.empty()) << fill;
        EXPECT_TRUE(m.indices.empty()) << fill;
    }
}

TEST(MarchingCubesExtract, CornerZeroCellGivesOneTriangleFacingAway)
{
    Field f({2, 2, 2});
    f.at(0, 0, 0) = -1.0f;
    const Mesh m = extract(f);
    ASSERT_EQ(m.vertices.size(), 3u);
    ASSERT_EQ(m.indices, (std::vector<std::int32_t>{0, 1, 2}));
    // Edges 0, 4, 8 in that order: along x, y and z from corner 0.
    EXPECT_EQ(m.vertices[0].position, glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(m.vertices[1].position, glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(m.vertices[2].position, glm::vec3(0.0f, 0.0f, 0.5f));
    const glm::vec3 expected = glm::normalize(glm::vec3(1.0f));
    for (const MCVertex& v : m.vertices)
        EXPECT_LT(glm::length(v.normal - expected), 1e-6f);
}

TEST(MarchingCubesExtract, ZeroIsAirAndCrossingsInterpolate)
{
    // Lower end 0 (air), upper end -1: the vertex sits on the lower end.
    Field f({2, 2, 2});
    f.at(0, 0, 0) = 0.0f;
    f.at(1, 0, 0) = -1.0f;
    Mesh m = extract(f);
    ASSERT_FALSE(m.vertices.empty());
    EXPECT_EQ(m.vertices[0].position, glm::vec3(0.0f, 0.0f, 0.0f));
    // -1 against 3: a quarter of the way along.
    Field g({2, 2, 2}, 3.0f);
    g.at(0, 0, 0) = -1.0f;
    m = extract(g);
    EXPECT_EQ(m.vertices[0].position, glm::vec3(0.25f, 0.0f, 0.0f));
    // NaN counts as air.
    Field h({2, 2, 2}, std::numeric_limits<float>::quiet_NaN());
    h.at(0, 0, 0) = -1.0f;
    EXPECT_EQ(extract(h).indices.size(), 3u);
}

TEST(MarchingCubesExtract, DiagonalFaceIsCutAlikeByBothCells)
{
    // Material on a diagonal of the face x = 1 shared by two cells: (1,0,0)
    // and (1,1,1). Left of it the cell's case is 2 | 128, right of it 1 | 64.
    // Each cell is extracted alone; their cut segments on the face agree.
    auto segmentsOnFace = [](float shift) {
        Field f({2, 2, 2});
        const int x = shift < 0.0f ? 1 : 0;
        f.at(x, 0, 0) = -1.0f;
        f.at(x, 1, 1) = -1.0f;
        const Mesh m = extract(f);
        std::map<std::pair<std::tuple<long, long>, std::tuple<long, long>>, int> uses;
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 a = m.vertices[m.indices[t + k]].position;
                const glm::vec3 b = m.vertices[m.indices[t + (k + 1) % 3]].position;
                if (a.x != float(x) || b.x != float(x))
                    continue;
                auto key = [](glm::vec3 p) {
                    return std::make_tuple(std::lround(p.y * 2), std::lround(p.z * 2));
                };
                auto ka = key(a), kb = key(b);
                ++uses[{std::min(ka, kb), std::max(ka, kb)}];
            }
        std::set<std::pair<std::tuple<long, long>, std::tuple<long, long>>> out;
        for (const auto& [segment, count] : uses)
            if (count == 1)
                out.insert(segment);
        return out;
    };
    const auto left = segmentsOnFace(-1.0f);
    const auto right = segmentsOnFace(1.0f);
    EXPECT_EQ(left, right);
    // Two separate corner cuts: (y,z) halves (1,0)-(0,1) around (0,0) and
    // (2,1)-(1,2) around (1,1).
    using S = std::pair<std::tuple<long, long>, std::tuple<long, long>>;
    const std::set<S> expected{S{{0, 1}, {1, 0}}, S{{1, 2}, {2, 1}}};
    EXPECT_EQ(left, expected);
}

TEST(MarchingCubesExtract, RepeatedRunsAreIdenticalAndMidEdgeForUnitSamples)
{
    Field f({6, 5, 4});
    for (int z = 1; z < 3; ++z)
        for (int y = 1; y < 4; ++y)
            for (int x = 1; x < 5; ++x)
                f.at(x, y, z) = -1.0f;
    f.at(2, 2, 3) = -1.0f;
    const Mesh a = extract(f);
    Mesh b;
    b.vertices.resize(7);
    b.indices.resize(9);
    extractSurface(f.grid(), b.vertices, b.indices);
    ASSERT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_EQ(a.vertices[i].position, b.vertices[i].position);
        const glm::vec3 p = a.vertices[i].position * 2.0f;
        int odd = 0;
        for (int k = 0; k < 3; ++k)
            odd += std::lround(p[k]) % 2 != 0 ? 1 : 0;
        EXPECT_EQ(odd, 1) << "vertex " << i << " is not at an edge's middle";
        EXPECT_NEAR(glm::length(a.vertices[i].normal), 1.0f, 1e-5f);
    }
}

TEST(MarchingCubesExtract, ZeroAreaTrianglesGetAnUpNormal)
{
    // Material corner 0 with all its neighbours exactly 0: every crossing
    // lies on a neighbour, the triangle has area zero.
    Field f({2, 2, 2}, 0.0f);
    f.at(0, 0, 0) = -1.0f;
    f.at(1, 1, 0) = 1.0f;
    const Mesh m = extract(f);
    ASSERT_FALSE(m.vertices.empty());
    for (const MCVertex& v : m.vertices)
        EXPECT_FALSE(std::isnan(v.normal.x));
}

TEST(MarchingCubesExtract, TooSmallGridLeavesListsEmpty)
{
    std::vector<float> one{-1.0f};
    std::vector<MCVertex> vertices(3);
    std::vector<std::int32_t> indices(3);
    extractSurface({one.data(), {0, 0, 0}, 1, 1}, vertices, indices);
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
}

TEST(MarchingCubesExtract, RowsOfAnyWidthGiveTheSameSurfaceWhereverTheyStart)
{
    // A blob with NaN and exact zeros, in rows of widths around whole
    // 64-sample words with air at both ends, set into wider rows of air at
    // several shifts: the surface is the same, moved by the shift, vertex for
    // vertex.
    for (const int width : {3, 63, 64, 65, 66, 128, 129}) {
        Field base({width, 4, 3});
        for (int z = 0; z < 3; ++z)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < width; ++x)
                    base.at(x, y, z) = x == 0 || x == width - 1           ? 0.7f
                                       : (x * 7 + y * 3 + z * 5) % 11 < 4 ? -0.5f - 0.1f * (x % 3)
                                       : (x + y + z) % 13 == 0
                                           ? std::numeric_limits<float>::quiet_NaN()
                                       : (x + y) % 17 == 0 ? 0.0f
                                                           : 0.7f;
        const Mesh expected = extract(base);
        ASSERT_FALSE(expected.indices.empty()) << width;
        for (const int shift : {1, 2, 61, 63, 64}) {
            SCOPED_TRACE("width " + std::to_string(width) + " shift " + std::to_string(shift));
            Field wide({width + shift + 2, 4, 3});
            for (int z = 0; z < 3; ++z)
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < width; ++x)
                        wide.at(x + shift, y, z) = base.at(x, y, z);
            Mesh got = extract(wide);
            ASSERT_EQ(got.indices, expected.indices);
            ASSERT_EQ(got.vertices.size(), expected.vertices.size());
            // An edge to a NaN sample places its vertex at NaN, in both.
            const auto near = [](const glm::vec3& a, const glm::vec3& b) {
                for (int k = 0; k < 3; ++k)
                    if (!(std::isnan(a[k]) && std::isnan(b[k])) && !(std::abs(a[k] - b[k]) < 1e-4f))
                        return false;
                return true;
            };
            for (std::size_t i = 0; i < got.vertices.size(); ++i) {
                const glm::vec3 moved = got.vertices[i].position - glm::vec3(shift, 0, 0);
                EXPECT_TRUE(near(moved, expected.vertices[i].position)) << i;
                EXPECT_TRUE(near(got.vertices[i].normal, expected.vertices[i].normal)) << i;
            }
        }
    }
}

TEST(MarchingCubesExtract, EveryCaseGivesOneVertexOnEachEdgeItCrossesInEdgeOrder)
{
    // Each of the 256 corner cases in one cell of +-1 samples: one vertex at
    // the middle of every edge whose ends differ, none elsewhere, in the
    // order x edges, y edges, z edges (each by its lower end's y + 2z,
    // x + 2z, x + 2y), and every index on one of them.
    for (int c = 0; c < 256; ++c) {
        Field f({2, 2, 2});
        for (int corner = 0; corner < 8; ++corner)
            if (c >> corner & 1)
                f.at(corner & 1, corner >> 1 & 1, corner >> 2 & 1) = -1.0f;
        std::vector<glm::vec3> middles;
        for (int axis = 0; axis < 3; ++axis)
            for (int b = 0; b < 2; ++b)
                for (int a = 0; a < 2; ++a) {
                    glm::ivec3 low(0);
                    low[axis == 0 ? 1 : 0] = a;
                    low[axis == 2 ? 1 : 2] = b;
                    glm::ivec3 high = low;
                    high[axis] = 1;
                    const auto material = [&](glm::ivec3 p) {
                        return (c >> (p.x + 2 * p.y + 4 * p.z) & 1) != 0;
                    };
                    if (material(low) != material(high)) {
                        glm::vec3 middle(low);
                        middle[axis] = 0.5f;
                        middles.push_back(middle);
                    }
                }
        const Mesh m = extract(f);
        ASSERT_EQ(m.vertices.size(), middles.size()) << "case " << c;
        for (std::size_t v = 0; v < middles.size(); ++v)
            EXPECT_EQ(m.vertices[v].position, middles[v]) << "case " << c << " vertex " << v;
        EXPECT_EQ(m.indices.empty(), middles.empty()) << "case " << c;
        for (const std::int32_t index : m.indices)
            EXPECT_TRUE(index >= 0 && std::size_t(index) < middles.size()) << "case " << c;
    }
}
