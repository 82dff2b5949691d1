// Tool-safe contours of the middle stage and the rotation that turns a slice
// direction onto +Z.

#include "toolpath/fouraxis/contours/ToolSafeContours.h"
#include "toolpath/fouraxis/contours/RotationBetweenDirections.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace {

using Contour = std::vector<glm::vec3>;

Contour squareAt(float x0, float y0, float size, float z, bool clockwise = false)
{
    Contour c{{x0, y0, z}, {x0 + size, y0, z}, {x0 + size, y0 + size, z}, {x0, y0 + size, z}};
    if (clockwise)
        std::swap(c[1], c[3]);
    return c;
}

double signedArea(const Contour& c)
{
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
        sum += double(c[i].x) * c[i + 1].y - double(c[i + 1].x) * c[i].y;
    return sum / 2.0;
}

void expectClosedCounterClockwise(const Contour& c, float z)
{
    ASSERT_GE(c.size(), 4u);
    EXPECT_EQ(c.front(), c.back());
    EXPECT_GT(signedArea(c), 0.0);
    for (const glm::vec3& p : c)
        EXPECT_EQ(p.z, z);
}

TEST(RotationBetweenDirections, TurnsFromOntoTo)
{
    const glm::vec3 pairs[][2] = {{{1, 0, 0}, {0, 0, 1}},
                                  {{0.3f, -2.0f, 0.7f}, {0, 0, 1}},
                                  {{0, 1, 0}, {1, 1, 1}},
                                  {{0, 0, 1}, {0, 0, -1}},
                                  {{1, 0, 0}, {-3, 0, 0}}};
    for (const auto& pair : pairs) {
        const glm::mat3 r = FourAxisContours::RotationBetweenDirections(pair[0], pair[1]);
        const glm::vec3 turned = r * glm::normalize(pair[0]);
        const glm::vec3 target = glm::normalize(pair[1]);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(turned[a], target[a], 1e-5f);
        // A rotation: orthonormal columns, determinant +1.
        EXPECT_NEAR(glm::determinant(r), 1.0f, 1e-5f);
        const glm::mat3 identity = glm::transpose(r) * r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(identity[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    }
}

TEST(RotationBetweenDirections, ParallelIsIdentityOppositeIsHalfTurn)
{
    EXPECT_EQ(FourAxisContours::RotationBetweenDirections({0, 0, 5}, {0, 0, 1}), glm::mat3(1.0f));
    // Opposite along z: the axis comes from f x (1, 0, 0), i.e. the y axis.
    const glm::mat3 half = FourAxisContours::RotationBetweenDirections({0, 0, 1}, {0, 0, -1});
    const glm::vec3 axis = half * glm::vec3(0, 1, 0);
    EXPECT_NEAR(axis.y, 1.0f, 1e-6f);
    const glm::vec3 flipped = half * glm::vec3(1, 0, 0);
    EXPECT_NEAR(flipped.x, -1.0f, 1e-6f);
    // Opposite along x: against the y axis, so about z.
    const glm::mat3 halfX = FourAxisContours::RotationBetweenDirections({1, 0, 0}, {-1, 0, 0});
    EXPECT_NEAR((halfX * glm::vec3(0, 0, 1)).z, 1.0f, 1e-6f);
}

TEST(MiddleToolSafeContours, WindowZeroUnitesALayerWithItselfAndDropsHoles)
{
    // A clockwise square with a duplicate point, an overlapping square and a
    // hole inside them: one counter-clockwise outline, closed, no hole.
    Contour first = squareAt(0, 0, 10, 2.5f, true);
    first.insert(first.begin() + 1, first[1]);
    const LayerContourMap layers{
        {4, {first, squareAt(5, 0, 10, 2.5f), squareAt(2, 2, 3, 2.5f, true)}}};
    for (const std::int32_t window : {0, -3}) {
        const LayerContourMap united = FourAxisContours::UnionLayerContours(layers, window);
        ASSERT_EQ(united.size(), 1u);
        ASSERT_EQ(united.at(4).size(), 1u);
        const Contour& outline = united.at(4).front();
        expectClosedCounterClockwise(outline, 2.5f);
        EXPECT_NEAR(signedArea(outline), 150.0, 1e-3);
    }
}

TEST(MiddleToolSafeContours, NeighboursWithinTheWindowAreUnited)
{
    // Three layers of disjoint squares at x 0, 20, 40; layer 7 is absent.
    LayerContourMap layers;
    for (int k = 0; k < 3; ++k)
        layers[k] = {squareAt(20.0f * k, 0, 5, float(k))};
    layers[8] = {squareAt(60, 0, 5, 8)};

    const LayerContourMap one = FourAxisContours::UnionLayerContours(layers, 1);
    EXPECT_EQ(one.at(0).size(), 2u);
    EXPECT_EQ(one.at(1).size(), 3u);
    EXPECT_EQ(one.at(2).size(), 2u);
    EXPECT_EQ(one.at(8).size(), 1u); // the gap shrinks the window
    for (const Contour& c : one.at(1))
        expectClosedCounterClockwise(c, 1.0f);

    // The middle stage's values (radius = spacing) and the fine variant give
    // one layer on either side; a spacing at or below 0.001 counts as 0.001.
    const glm::vec3 z{0, 0, 1};
    EXPECT_EQ(FourAxisContours::BuildToolSafeContours(layers, z, 3.0f, 3.0f), one);
    EXPECT_EQ(FourAxisContours::BuildFineSafeContours(layers, z), one);
    EXPECT_EQ(FourAxisContours::BuildToolSafeContours(layers, z, 0.0015f, 0.0f),
              FourAxisContours::UnionLayerContours(layers, 2));
    EXPECT_EQ(FourAxisContours::BuildToolSafeContours(layers, z, 0.001f, -1.0f), one);
    EXPECT_EQ(FourAxisContours::BuildToolSafeContours(layers, z, 0.0f, 1.0f),
              FourAxisContours::UnionLayerContours(layers, 0));
}

TEST(MiddleToolSafeContours, LayersThatGiveNoUnion)
{
    const Contour twoPoints{{0, 0, 1}, {1, 0, 1}, {0, 0, 1}};
    const Contour holeOnly = squareAt(0, 0, 2, 3.0f, true);
    // The ends of these stay as they were: unclosed, clockwise, own z.
    const LayerContourMap layers{
        {0, {twoPoints}}, {10, {}}, {11, {squareAt(0, 0, 4, 9.0f)}}, {20, {holeOnly}}};

    const LayerContourMap united = FourAxisContours::UnionLayerContours(layers, 1);
    EXPECT_EQ(united.count(0), 0u); // degenerate and alone: missing
    // An empty layer gets its neighbour's union at z 0.
    ASSERT_EQ(united.at(10).size(), 1u);
    expectClosedCounterClockwise(united.at(10).front(), 0.0f);
    expectClosedCounterClockwise(united.at(11).front(), 9.0f);
    // A lone clockwise ring is an outline, not a hole: it comes back turned.
    ASSERT_EQ(united.at(20).size(), 1u);
    expectClosedCounterClockwise(united.at(20).front(), 3.0f);
}

TEST(MiddleToolSafeContours, HolesOnlyKeepTheLayersOwnContours)
{
    // A square far below the union's grid gives no path at all: the layer
    // keeps its input as it was, unclosed.
    const Contour sliver{{0, 0, 2}, {1e-7f, 0, 2}, {1e-7f, 1e-7f, 2}, {0, 1e-7f, 2}};
    const LayerContourMap layers{{5, {sliver}}};
    const LayerContourMap united = FourAxisContours::UnionLayerContours(layers, 0);
    ASSERT_EQ(united.size(), 1u);
    EXPECT_EQ(united.at(5), layers.at(5));
}

TEST(MiddleToolSafeContours, SliceDirections)
{
    // Layers stacked along +X: contours in y-z planes at x = index.
    LayerContourMap layers;
    for (int k = 0; k < 3; ++k)
        layers[k] = {{{float(k), 0, 0}, {float(k), 4, 0}, {float(k), 4, 4}, {float(k), 0, 4}}};
    EXPECT_TRUE(FourAxisContours::BuildToolSafeContours(layers, {0, 0, 0}, 1.0f, 1.0f).empty());

    const LayerContourMap alongX =
        FourAxisContours::BuildToolSafeContours(layers, {2, 0, 0}, 1.0f, 1.0f);
    ASSERT_EQ(alongX.size(), 3u);
    for (const auto& [index, contours] : alongX) {
        ASSERT_EQ(contours.size(), 1u);
        for (const glm::vec3& p : contours.front())
            EXPECT_NEAR(p.x, float(index), 1e-5f);
        // Counter-clockwise seen from +X: in (y, z) the area is positive.
        double area = 0.0;
        const Contour& c = contours.front();
        for (std::size_t i = 0; i + 1 < c.size(); ++i)
            area += double(c[i].y) * c[i + 1].z - double(c[i + 1].y) * c[i].z;
        EXPECT_NEAR(area / 2.0, 16.0, 1e-3);
    }

    // (0, 0, 5) is (0, 0, 1) and the turn is the identity.
    LayerContourMap flat{{0, {squareAt(0, 0, 3, 0.0f)}}, {1, {squareAt(1, 1, 3, 1.0f)}}};
    EXPECT_EQ(FourAxisContours::BuildToolSafeContours(flat, {0, 0, 5}, 1.0f, 1.0f),
              FourAxisContours::BuildToolSafeContours(flat, {0, 0, 1}, 1.0f, 1.0f));
    EXPECT_EQ(FourAxisContours::BuildToolSafeContours(flat, {0, 0, 1}, 1.0f, 1.0f),
              FourAxisContours::UnionLayerContours(flat, 1));
    EXPECT_TRUE(FourAxisContours::UnionLayerContours({}, 3).empty());
}

} // namespace
