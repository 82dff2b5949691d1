/*
 * Checks a marching cubes table of 256 packed rows against geometry rebuilt here from corner bits
 * and edgeEnds. The helpers find the crossed edges and the direction to the air, and unpack a row
 * into triangles of edge numbers. Loops over all cases cover edge use, winding, matching faces of
 * neighbouring cubes and triangle counts; the last two tests pin chosen rows and edge ends
 * literally.
 */
#include "simulation/prototypes/MarchingCubesTable.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace mc;

namespace {

// Bits 0, 1 and 2 of the corner number are its x, y and z, so corner 5 sits at (1, 0, 1) and
// flipping one bit steps along one axis.
glm::vec3 cornerPos(int c)
{
    return glm::vec3(c & 1, (c >> 1) & 1, (c >> 2) & 1);
}

bool material(int caseIndex, int corner)
{
    return ((caseIndex >> corner) & 1) != 0;
}

bool crossing(int caseIndex, int edge)
{
    const EdgeEnds e = edgeEnds(edge);
    return material(caseIndex, e.low) != material(caseIndex, e.high);
}

glm::vec3 midpoint(int edge)
{
    const EdgeEnds e = edgeEnds(edge);
    return 0.5f * (cornerPos(e.low) + cornerPos(e.high));
}

glm::vec3 towardsAir(int caseIndex, int edge)
{
    const EdgeEnds e = edgeEnds(edge);
    const glm::vec3 d = cornerPos(e.high) - cornerPos(e.low);
    return material(caseIndex, e.low) ? d : -d;
}

using Triangle = std::array<int, 3>;

std::vector<Triangle> triangles(int caseIndex)
{
    // The low four bits hold the triangle count and each further four bits one edge, three per
    // triangle: 0x8401 unpacks to the single triangle {0, 4, 8}.
    const std::uint64_t row = triangleTable[caseIndex];
    std::vector<Triangle> out;
    for (int t = 0; t < triangleCount(row); ++t)
        out.push_back({rowEdge(row, 3 * t), rowEdge(row, 3 * t + 1), rowEdge(row, 3 * t + 2)});
    return out;
}

// Faces as their four corners in ring order.
const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                          {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

// Accepts the ends in either order, which the mirrored corners further down rely on, and gives -1
// for corners that share no edge, such as 0 and 3.
int edgeBetween(int a, int b)
{
    for (int e = 0; e < 12; ++e) {
        const EdgeEnds ends = edgeEnds(e);
        if ((ends.low == a && ends.high == b) || (ends.low == b && ends.high == a))
            return e;
    }
    return -1;
}

// The segments a case's surface leaves on a face: the triangle edges whose
// two ends both lie on edges of that face and that are not shared by two
// triangles (inner diagonals of a fan are).
std::set<std::pair<int, int>> faceSegments(int caseIndex, int face)
{
    std::set<int> faceEdges;
    for (int i = 0; i < 4; ++i)
        faceEdges.insert(edgeBetween(kFaces[face][i], kFaces[face][(i + 1) % 4]));
    std::map<std::pair<int, int>, int> uses;
    for (const Triangle& t : triangles(caseIndex))
        for (int i = 0; i < 3; ++i) {
            // The pair is sorted because two triangles with the same winding walk a shared edge in
            // opposite directions; unsorted, an inner diagonal would count as two single uses.
            const int a = t[i], b = t[(i + 1) % 3];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    std::set<std::pair<int, int>> out;
    for (const auto& [segment, count] : uses)
        if (count == 1 && faceEdges.count(segment.first) && faceEdges.count(segment.second))
            out.insert(segment);
    return out;
}

} // namespace

TEST(MarchingCubesTable, EveryRowUsesExactlyTheCrossingEdges)
{
    for (int c = 0; c < 256; ++c) {
        std::set<int> used;
        for (const Triangle& t : triangles(c)) {
            for (int e : t) {
                EXPECT_TRUE(crossing(c, e)) << "case " << c << " edge " << e;
                used.insert(e);
            }
        }
        for (int e = 0; e < 12; ++e) {
            if (crossing(c, e)) {
                EXPECT_TRUE(used.count(e)) << "case " << c << " misses edge " << e;
            }
        }
        // No bits above the last field.
        const std::uint64_t row = triangleTable[c];
        // Five triangles fill 4 + 15 * 4 = 64 bits, and shifting a 64-bit value by 64 is
        // undefined, so full rows skip the check.
        const int fields = 3 * triangleCount(row);
        if (fields < 15) {
            EXPECT_EQ(row >> (4 + 4 * fields), 0u) << "case " << c;
        }
    }
}

TEST(MarchingCubesTable, EveryTriangleFacesFromMaterialIntoAir)
{
    for (int c = 0; c < 256; ++c)
        for (const Triangle& t : triangles(c)) {
            // For case 1 the midpoints of edges 0, 4 and 8 give n = (0.25, 0.25, 0.25) and the
            // directions to the air are the unit axes, so facing is 0.75. Swapping two edges would
            // make it -0.75.
            const glm::vec3 n =
                glm::cross(midpoint(t[1]) - midpoint(t[0]), midpoint(t[2]) - midpoint(t[0]));
            EXPECT_GT(glm::length(n), 0.0f) << "case " << c;
            float facing = 0.0f;
            for (int e : t)
                facing += glm::dot(n, towardsAir(c, e));
            EXPECT_GT(facing, 0.0f) << "case " << c;
        }
}

TEST(MarchingCubesTable, AmbiguousFacesCutOffMaterialCornersAndNeighboursAgree)
{
    int complementsReversed = 0;
    for (int c = 0; c < 256; ++c) {
        for (int f = 0; f < 6; ++f) {
            const int* ring = kFaces[f];
            const bool diagonal = material(c, ring[0]) == material(c, ring[2]) &&
                                  material(c, ring[1]) == material(c, ring[3]) &&
                                  material(c, ring[0]) != material(c, ring[1]);
            if (diagonal) {
                // Each material corner gets its own segment between its two edges.
                std::set<std::pair<int, int>> expected;
                // In case 6 on face 4 the material corners 1 and 2 lie diagonally, which gives the
                // segments {0, 5} and {1, 4}.
                for (int i = 0; i < 4; ++i)
                    if (material(c, ring[i])) {
                        const int a = edgeBetween(ring[(i + 3) % 4], ring[i]);
                        const int b = edgeBetween(ring[i], ring[(i + 1) % 4]);
                        expected.insert({std::min(a, b), std::max(a, b)});
                    }
                EXPECT_EQ(faceSegments(c, f), expected) << "case " << c << " face " << f;
            }
            // The neighbour across the face sees the face's corners mirrored
            // onto its opposite face; its segments must be the same ones.
            const int axis = f / 2;
            // kFaces lists the faces in pairs per axis, so f / 2 is the axis, f ^ 1 the opposite
            // face, and flipping this bit moves a corner across the cube.
            const int bit = 1 << axis;
            int neighbour = 0;
            for (int corner = 0; corner < 8; ++corner)
                if (material(c, corner))
                    neighbour |= 1 << (corner ^ bit);
            // Only the face's own corners matter; fill the others like the face.
            const int opposite = f ^ 1;
            auto mapEdge = [&](int e) {
                const EdgeEnds ends = edgeEnds(e);
                return edgeBetween(ends.low ^ bit, ends.high ^ bit);
            };
            // Case 1 leaves {4, 8} on face 0, which maps to {5, 9}; its mirror image is case 2,
            // whose triangle {5, 0, 9} leaves the same segment on face 1. A mismatch would be a
            // crack between cubes.
            std::set<std::pair<int, int>> mine, theirs;
            for (auto [a, b] : faceSegments(c, f)) {
                const int ma = mapEdge(a), mb = mapEdge(b);
                mine.insert({std::min(ma, mb), std::max(ma, mb)});
            }
            theirs = faceSegments(neighbour, opposite);
            EXPECT_EQ(mine, theirs) << "case " << c << " face " << f;
        }
        // Complement: same triangles reversed.
        std::vector<Triangle> mine = triangles(c);
        std::vector<Triangle> other = triangles(255 - c);
        auto canonical = [](std::vector<Triangle> ts, bool reverse) {
            std::set<Triangle> out;
            for (Triangle t : ts) {
                if (reverse)
                    std::swap(t[1], t[2]);
                // Rotating the smallest edge to the front keeps the winding, so {9, 5, 0} becomes
                // {0, 9, 5}. A triangle's edges must be distinct, since a repeated smallest one
                // would keep this loop turning for ever.
                while (!(t[0] < t[1] && t[0] < t[2]))
                    t = {t[1], t[2], t[0]};
                out.insert(t);
            }
            return out;
        };
        if (canonical(mine, false) == canonical(other, true))
            ++complementsReversed;
    }
    // Reversal works both ways, so cases count in pairs of c and 255 - c: 136 is 68 pairs, the
    // empty cases 0 and 255 among them.
    EXPECT_EQ(complementsReversed, 136);
}

TEST(MarchingCubesTable, TriangleCountsPerCase)
{
    std::map<int, int> histogram;
    int total = 0;
    for (int c = 0; c < 256; ++c) {
        const int n = triangleCount(triangleTable[c]);
        ++histogram[n];
        total += n;
    }
    const std::map<int, int> expected{{0, 2}, {1, 16}, {2, 50}, {3, 80}, {4, 76}, {5, 32}};
    EXPECT_EQ(histogram, expected);
    EXPECT_EQ(total, 820);
    EXPECT_EQ(triangleCount(triangleTable[0]), 0);
    EXPECT_EQ(triangleCount(triangleTable[255]), 0);
}

TEST(MarchingCubesTable, TellingRows)
{
    const std::map<int, std::vector<Triangle>> rows{
        {1, {{0, 4, 8}}},
        {2, {{5, 0, 9}}},
        {3, {{4, 9, 5}, {4, 8, 9}}},
        {6, {{1, 10, 4}, {9, 5, 0}}},
        {7, {{5, 1, 10}, {5, 10, 9}, {9, 10, 8}}},
        {15, {{8, 11, 10}, {8, 9, 11}}},
        {60, {{4, 11, 10}, {4, 5, 11}, {6, 9, 8}, {6, 7, 9}}},
        {105, {{0, 4, 8}, {6, 10, 3}, {7, 9, 2}, {1, 5, 11}}},
        {128, {{7, 3, 11}}},
        {254, {{0, 8, 4}}},
    };
    // Triangle order and first edge matter here, so a reordered row fails even if its surface is
    // the same.
    for (const auto& [c, expected] : rows)
        EXPECT_EQ(triangles(c), expected) << "case " << c;
    EXPECT_EQ(triangleTable[1], 0x8401u);
    EXPECT_EQ(triangleTable[3], 0x9845942u);
}

TEST(MarchingCubesTable, EdgeNumbering)
{
    const struct
    {
        int edge, low, high;
    } cases[] = {{0, 0, 1}, {5, 1, 3}, {9, 1, 5}, {11, 3, 7}, {3, 6, 7}, {6, 4, 6}, {10, 2, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(edgeEnds(c.edge).low, c.low) << c.edge;
        EXPECT_EQ(edgeEnds(c.edge).high, c.high) << c.edge;
    }
}
