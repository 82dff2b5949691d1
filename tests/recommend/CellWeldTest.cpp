// The weld by cells against the ordered map it replaces: over seeded corner
// lists of near-coincident clusters, points on cell borders, -0 beside 0,
// points that are not finite, large coordinates and chains of close x
// values (where the cells decline and the map answers), the welded indices
// and positions are the map's, bit for bit.

#include "recommend/detect/CellWeld.h"
#include "recommend/detect/RoundCornerDetector.h"
#include "recommend/detect/SameBitsIndex.h"
#include "recommend/detect/TriangleTopology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>

namespace {

// The weld as it was before the cells: the same-bits pass, then every first
// finite point through the ordered map.
WeldedPoints orderedMapWeld(const std::vector<glm::vec3>& points,
                            const std::vector<int32_t>& indices)
{
    const std::vector<int32_t> same = firstOfSameBits(points);
    std::map<glm::vec3, int32_t, WeldLess> first;
    std::vector<int32_t> map(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec3& p = points[i];
        const auto earlier = static_cast<size_t>(same[i]);
        if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)))
            map[i] = static_cast<int32_t>(i);
        else if (earlier != i)
            map[i] = map[earlier];
        else
            map[i] = first.try_emplace(p, static_cast<int32_t>(i)).first->second;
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

enum class Family { Clusters, CellBorders, SignedZeros, NotFinite, Large, PastCells, CloseChains };

struct FamilyCase
{
    const char* name;
    Family family;
    bool cellsApply; // whether the points form runs the cells can weld
};

float jitter(std::mt19937& random, float most)
{
    return std::uniform_real_distribution<float>(-most, most)(random);
}

// A corner list of the family: each base point repeated bit for bit and
// moved by a little, in a shuffled order, with indices over all of it.
std::vector<glm::vec3> cornersOf(Family family, std::mt19937& random, std::vector<int32_t>& indices)
{
    std::vector<glm::vec3> base;
    const int side = 4 + static_cast<int>(random() % 12);
    const float spacing = std::array<float, 3>{0.01f, 0.1f, 1.5f}[random() % 3];
    const float offset = family == Family::PastCells
                             ? 3.0e9f
                             : std::array<float, 3>{-3.0e4f, 1.0e5f, 2.5e6f}[random() % 3];
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const float z = static_cast<float>(random() % 3) * 0.5f;
            switch (family) {
            case Family::Clusters:
            case Family::SignedZeros:
            case Family::NotFinite:
                base.push_back({i * spacing - 0.3f, j * spacing + 0.7f, z});
                break;
            case Family::CellBorders: {
                // On a border of the cells and a few steps of the float
                // either side of it.
                float x = static_cast<float>(i * 10) * 0.001f;
                float y = static_cast<float>(j * 10) * 0.001f - 0.05f;
                for (int s = static_cast<int>(random() % 4); s > 0; --s)
                    x = std::nextafter(x, random() % 2 ? 1.0f : -1.0f);
                for (int s = static_cast<int>(random() % 4); s > 0; --s)
                    y = std::nextafter(y, random() % 2 ? 1.0f : -1.0f);
                base.push_back({x, y, z});
                break;
            }
            case Family::Large:
            case Family::PastCells:
                base.push_back({offset + i * spacing * 64, offset - j * spacing * 64, z + offset});
                break;
            case Family::CloseChains:
                // x values 0.0004 apart along a row, y far apart: closeness
                // in x alone is no order here.
                base.push_back({i * 0.0004f, j * 0.5f - static_cast<float>(i % 2), z});
                break;
            }
        }
    std::vector<glm::vec3> points;
    for (const glm::vec3& b : base) {
        const int copies = 1 + static_cast<int>(random() % 6);
        for (int c = 0; c < copies; ++c) {
            glm::vec3 p = b;
            const int kind = static_cast<int>(random() % 4);
            if (kind == 1 && family != Family::Large && family != Family::PastCells) {
                p.x += jitter(random, 0.0003f);
                p.y += jitter(random, 0.0003f);
            } else if (kind == 2 && family == Family::CellBorders) {
                p.x = std::nextafter(p.x, random() % 2 ? 1.0f : -1.0f);
            }
            points.push_back(p);
        }
    }
    if (family == Family::SignedZeros)
        for (int k = 0; k < 6; ++k) {
            points.push_back({0.0f, 0.0f, 0.0f});
            points.push_back({-0.0f, 0.0f, -0.0f});
            points.push_back({0.0f, -0.0f, 0.0f});
            points.push_back({-0.0f, -0.0f, 1.0f});
            points.push_back({0.0002f, -0.0f, 1.0f});
        }
    if (family == Family::NotFinite) {
        // Each stays itself, its repeats bit for bit too.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        for (const glm::vec3& p : {glm::vec3{nan, 0.7f, 0.0f}, glm::vec3{-0.3f, inf, 0.5f},
                                   glm::vec3{-0.3f, 0.7f, -inf}})
            for (int c = 1 + static_cast<int>(random() % 3); c > 0; --c)
                points.push_back(p);
    }
    std::shuffle(points.begin(), points.end(), random);
    indices.clear();
    for (size_t k = 0; k < points.size(); ++k)
        indices.push_back(static_cast<int32_t>(random() % points.size()));
    indices.push_back(-1);
    indices.push_back(static_cast<int32_t>(points.size()) + 3);
    return points;
}

std::vector<int32_t> finiteFirsts(const std::vector<glm::vec3>& points)
{
    const std::vector<int32_t> same = firstOfSameBits(points);
    std::vector<int32_t> out;
    for (size_t i = 0; i < points.size(); ++i)
        if (static_cast<size_t>(same[i]) == i && std::isfinite(points[i].x) &&
            std::isfinite(points[i].y) && std::isfinite(points[i].z))
            out.push_back(static_cast<int32_t>(i));
    return out;
}

} // namespace

TEST(CellWeld, SameAsOrderedMap)
{
    const FamilyCase cases[] = {
        {"near-coincident clusters", Family::Clusters, true},
        {"points on cell borders", Family::CellBorders, true},
        {"-0 beside 0", Family::SignedZeros, true},
        {"points that are not finite among them", Family::NotFinite, true},
        {"large coordinates", Family::Large, true},
        {"coordinates past the cells", Family::PastCells, false},
        {"chains of close x", Family::CloseChains, false},
    };
    RoundCornerDetector detector;
    for (const FamilyCase& c : cases)
        for (unsigned seed = 1; seed <= 150; ++seed) {
            std::mt19937 random(seed);
            std::vector<int32_t> indices;
            const std::vector<glm::vec3> points = cornersOf(c.family, random, indices);
            CellWeld cells;
            const bool applied = weldByCells(points, finiteFirsts(points), cells);
            if (c.cellsApply) {
                ASSERT_TRUE(applied) << c.name << ", seed " << seed;
            }
            const WeldedPoints welded = detector.removeRepeatPoints(points, indices);
            const WeldedPoints reference = orderedMapWeld(points, indices);
            ASSERT_EQ(welded.indices, reference.indices) << c.name << ", seed " << seed;
            ASSERT_EQ(welded.positions.size(), reference.positions.size())
                << c.name << ", seed " << seed;
            for (size_t k = 0; k < reference.positions.size(); ++k)
                ASSERT_EQ(
                    std::memcmp(&welded.positions[k], &reference.positions[k], sizeof(glm::vec3)),
                    0)
                    << c.name << ", seed " << seed << ", position " << k;
        }
}

// Where close x values chain wider than the tolerance, or a coordinate is
// past the cells' reach, the cells decline rather than guess the map's tree.
TEST(CellWeld, DeclinesWhereCloseIsNoOrder)
{
    CellWeld cells;
    const std::vector<glm::vec3> chain = {{0, 0, 0}, {0.0006f, 1, 0}, {0.0012f, 0.5f, 0}};
    EXPECT_FALSE(weldByCells(chain, {0, 1, 2}, cells));
    const std::vector<glm::vec3> far = {{0, 0, 0}, {2.0e9f, 0, 0}};
    EXPECT_FALSE(weldByCells(far, {0, 1}, cells));
    const std::vector<glm::vec3> runs = {{0, 0, 0}, {0.0004f, 0.0002f, 0}, {0.5f, 0, 0}};
    ASSERT_TRUE(weldByCells(runs, {0, 1, 2}, cells));
    EXPECT_EQ(cells.joined, (std::vector<int32_t>{0, 0, 2}));
    EXPECT_EQ(cells.ordered, (std::vector<int32_t>{0, 2}));
}
