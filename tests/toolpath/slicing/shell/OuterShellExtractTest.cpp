// The outer-shell extraction: the ray test, components, inside tests by
// crossings, and internal components pulled onto the outer shell.

#include "toolpath/slicing/shell/ShellProcessor.h"

#include "tests/toolpath/slicing/shell/ShellPatchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace shelltest;

namespace {

using Component = ShellProcessor::Component;

Component allOf(const std::vector<TriangleData>& patches)
{
    Component c;
    for (int32_t i = 0; i < int32_t(patches.size()); ++i)
        c.push_back(i);
    return c;
}

// Distance of a point inside (or on) the box to the box's nearest face;
// infinity outside it.
float distanceToBoxSurface(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi)
{
    const float slack = 1e-4f;
    if (glm::any(glm::lessThan(p, lo - slack)) || glm::any(glm::greaterThan(p, hi + slack)))
        return INFINITY;
    float best = INFINITY;
    for (int a = 0; a < 3; ++a)
        best = std::min({best, std::fabs(p[a] - lo[a]), std::fabs(p[a] - hi[a])});
    return best;
}

// A small triangle across the ray from the origin along `d`, ten units out.
TriangleData targetAcross(glm::vec3 d)
{
    const glm::vec3 n = glm::normalize(d);
    const glm::vec3 e1 = glm::normalize(
        glm::cross(n, std::fabs(n.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0)));
    const glm::vec3 e2 = glm::cross(n, e1);
    const glm::vec3 c = 10.0f * n;
    return fanPatch({c + e1, c - 0.5f * e1 + 0.87f * e2, c - 0.5f * e1 - 0.87f * e2});
}

} // namespace

TEST(OuterShellExtract, TheRayTestHitsInFrontWithInclusiveEdges)
{
    const glm::vec3 a(0, 0, 0), b(2, 0, 0), c(0, 2, 0), d(2, 2, 0);
    const glm::vec3 down(0, 0, -1);
    struct Case
    {
        const char* what;
        glm::vec3 origin, direction, v0, v1, v2;
        bool hit;
        float t; // expected t, or the untouched sentinel
    };
    const float untouched = -7.0f;
    const Case cases[] = {
        {"inside, in front", {0.5f, 0.5f, 3}, down, a, b, c, true, 3.0f},
        {"behind the origin", {0.5f, 0.5f, -3}, down, a, b, c, false, -3.0f},
        {"exactly at the origin", {0.5f, 0.5f, 0}, down, a, b, c, false, 0.0f},
        {"outside the triangle", {1.5f, 1.5f, 3}, down, a, b, c, false, untouched},
        {"parallel to the plane", {0.5f, 0.5f, 0}, {1, 0, 0}, a, b, c, false, untouched},
        {"on the shared edge, first triangle", {1, 1, 3}, down, a, b, c, true, 3.0f},
        {"on the shared edge, second triangle", {1, 1, 3}, down, b, d, c, true, 3.0f},
    };
    for (const Case& k : cases) {
        float t = untouched;
        EXPECT_EQ(ShellProcessor::RayTriangleIntersect(k.origin, k.direction, k.v0, k.v1, k.v2, t),
                  k.hit)
            << k.what;
        EXPECT_FLOAT_EQ(t, k.t) << k.what;
    }
}

TEST(OuterShellExtract, ComponentsFollowNeighboursBreadthFirst)
{
    EXPECT_TRUE(ShellProcessor::FindComponents({}).empty());
    std::vector<TriangleData> patches(6);
    patches[0].neighbors = {3, 1};
    patches[1].neighbors = {0, 4};
    patches[3].neighbors = {0, 99, -2}; // positions outside the list are ignored
    patches[4].neighbors = {1};
    patches[5].neighbors = {2};
    patches[2].neighbors = {5};
    const std::vector<Component> components = ShellProcessor::FindComponents(patches);
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0], (Component{0, 3, 1, 4}));
    EXPECT_EQ(components[1], (Component{2, 5}));

    std::vector<TriangleData> lonely(2);
    lonely[1].neighbors = {1}; // itself: still a component of its own
    EXPECT_EQ(ShellProcessor::FindComponents(lonely), (std::vector<Component>{{0}, {1}}));
}

TEST(OuterShellExtract, InsideTestsCountCrossingsAndVote)
{
    const std::vector<TriangleData> box = boxPatches({0, 0, 0}, {4, 4, 4});
    EXPECT_TRUE(ShellProcessor::IsInside({2, 2.3f, 2.1f}, box, allOf(box)));
    // Through the +X face's shared diagonal: one crossing, not two.
    EXPECT_TRUE(ShellProcessor::IsInside({2, 2, 2}, box, allOf(box)));
    // Along the plane of the +Y face, in through -X and out through +X on
    // their edges: two crossings, outside.
    EXPECT_FALSE(ShellProcessor::IsInside({-1, 4, 2}, box, allOf(box)));
    EXPECT_FALSE(ShellProcessor::IsInside({-1, 2.3f, 2.1f}, box, allOf(box)));
    EXPECT_FALSE(ShellProcessor::IsInside({2, 2, 2}, box, {}));
    EXPECT_TRUE(ShellProcessor::IsInsideRobust({2, 2.3f, 2.1f}, box, allOf(box)));
    EXPECT_FALSE(ShellProcessor::IsInsideRobust({5, 2.3f, 2.1f}, box, allOf(box)));
    EXPECT_FALSE(ShellProcessor::IsInsideRobust({2, 2, 2}, box, {}));

    // One small target across each chosen direction: each one crossed
    // makes that direction vote inside.
    const glm::vec3 directions[] = {{1.0f, 0.432f, 0.123f},
                                    {-0.231f, -1.0f, 0.543f},
                                    {0.111f, 0.222f, -1.0f},
                                    {0.577f, -0.577f, 0.577f},
                                    {-0.577f, 0.577f, -0.577f}};
    const auto votesFor = [&](std::vector<int> crossed) {
        std::vector<TriangleData> targets;
        for (int k : crossed)
            targets.push_back(targetAcross(directions[k]));
        return ShellProcessor::IsInsideRobust({0, 0, 0}, targets, allOf(targets));
    };
    EXPECT_TRUE(votesFor({0, 2, 4}));
    EXPECT_TRUE(votesFor({1, 2, 3, 4}));
    EXPECT_FALSE(votesFor({1, 3}));
    EXPECT_FALSE(votesFor({0}));
}

TEST(OuterShellExtract, AnEmptyListAndASingleComponentComeBackUnmoved)
{
    std::vector<TriangleData> none;
    EXPECT_TRUE(ShellProcessor::ExtractOuterShell(none).empty());

    std::vector<TriangleData> box = linked(boxPatches({0, 0, 0}, {3, 2, 1}));
    const std::vector<TriangleData> before = box;
    const std::vector<TriangleData> result = ShellProcessor::ExtractOuterShell(box);
    const Component order = ShellProcessor::FindComponents(before).at(0);
    ASSERT_EQ(result.size(), before.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const TriangleData& source = before[std::size_t(order[k])];
        EXPECT_EQ(result[k].vertices, source.vertices);
        EXPECT_EQ(result[k].neighbors, source.neighbors);
    }
}

TEST(OuterShellExtract, EvenCrossingsLeaveAComponentWhereItIs)
{
    // A square ring (four blocks meeting at their corners) around a small
    // box in its hole: the box lies within the ring's bounds, but the ray
    // from its centre crosses the ring twice.
    std::vector<TriangleData> patches;
    append(patches, boxPatches({0, 0, 0}, {10, 30, 10}));
    append(patches, boxPatches({20, 0, 0}, {30, 30, 10}));
    append(patches, boxPatches({10, 0, 0}, {20, 10, 10}));
    append(patches, boxPatches({10, 20, 0}, {20, 30, 10}));
    append(patches, boxPatches({12, 12, 2}, {18, 18, 8}));
    patches = linked(patches);
    ASSERT_EQ(ShellProcessor::FindComponents(patches).size(), 2u);
    const std::vector<TriangleData> before = patches;
    const std::vector<TriangleData> result = ShellProcessor::ExtractOuterShell(patches);
    ASSERT_EQ(result.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(patches[i].vertices, before[i].vertices) << "patch " << i;
}

TEST(OuterShellExtract, AnInnerCavityEndsOnTheOuterBox)
{
    // The cavity's faces come first and face into the void; the outer box
    // is the last component of the list. A cavity centred in the box sends
    // its centre ray through the shared diagonal of the outer +X face.
    const glm::vec3 lo(0, 0, 0), hi(20, 10, 6);
    const struct
    {
        const char* what;
        glm::vec3 lo, hi;
    } cavities[] = {{"off the centre", {5, 3, 2}, {15, 6, 4}}, {"centred", {5, 3, 2}, {15, 7, 4}}};
    for (const auto& cavity : cavities) {
        std::vector<TriangleData> patches = boxPatches(cavity.lo, cavity.hi, false);
        append(patches, boxPatches(lo, hi));
        patches = linked(patches);
        const std::vector<TriangleData> before = patches;

        const std::vector<TriangleData> result = ShellProcessor::ExtractOuterShell(patches);

        ASSERT_EQ(result.size(), before.size()) << cavity.what;
        const std::vector<Component> components = ShellProcessor::FindComponents(before);
        ASSERT_EQ(components.size(), 2u) << cavity.what;
        std::size_t k = 0;
        for (const Component& component : components)
            for (const int32_t position : component) {
                EXPECT_EQ(result[k].vertices, patches[std::size_t(position)].vertices);
                EXPECT_EQ(result[k].neighbors, before[std::size_t(position)].neighbors);
                ++k;
            }
        for (std::size_t i = 0; i < 6; ++i) {
            for (const glm::vec3& v : patches[i].vertices)
                EXPECT_LT(distanceToBoxSurface(v, lo, hi), 1e-4f)
                    << cavity.what << ": face " << i << " vertex " << v.x << " " << v.y << " "
                    << v.z;
            EXPECT_EQ(patches[i].normals, before[i].normals) << "normals are not recomputed";
        }
        for (std::size_t i = 6; i < patches.size(); ++i)
            EXPECT_EQ(patches[i].vertices, before[i].vertices) << "the outer box stays";
    }
}

TEST(OuterShellExtract, ProbesWithoutANormalOrOutOfReachMoveNothing)
{
    std::vector<TriangleData> patches = boxPatches({0, 0, 0}, {20, 10, 6});
    TriangleData inner = fanPatch({{5, 5, 3}, {8, 5, 3}, {5, 8, 3}});
    // Down onto the floor; a ray vector of length 1 that ends 2 short of
    // it; no normal at all.
    inner.normals = {{0, 0, 1}, {0, 0, 0.001f}, {0, 0, 0}};
    patches.push_back(inner);
    patches = linked(patches);

    ShellProcessor::ExtractOuterShell(patches);

    const std::vector<glm::vec3>& moved = patches.back().vertices;
    EXPECT_NEAR(moved[0].z, 0.0f, 1e-4f);
    EXPECT_EQ(moved[1], glm::vec3(8, 5, 3));
    EXPECT_EQ(moved[2], glm::vec3(5, 8, 3));
    for (const glm::vec3& v : moved)
        EXPECT_TRUE(finite(v));
}

TEST(ShellBuildingFaults, TheStandaloneFittingMovesOnePatchOntoItsTargets)
{
    std::vector<TriangleData> patches{fanPatch({{5, 5, 3}, {8, 5, 3}, {5, 8, 3}})};
    append(patches, boxPatches({0, 0, 0}, {20, 10, 6}));
    // Component 0 names the targets of patch 0, one patch listed twice.
    const std::vector<Component> components = {{1, 2, 3, 4, 5, 6, 2}};
    const std::vector<TriangleData> before = patches;

    ShellProcessor::FitInternalComponents(patches, components, -1);
    ShellProcessor::FitInternalComponents(patches, components, 3);
    EXPECT_EQ(patches[0].vertices, before[0].vertices) << "positions outside a list";

    ShellProcessor::FitInternalComponents(patches, components, 0);
    // Facing up, the ray of 1000 goes down from 1 below each vertex and
    // meets the bottom, where the vertex lands.
    for (std::size_t m = 0; m < 3; ++m) {
        EXPECT_FLOAT_EQ(patches[0].vertices[m].x, before[0].vertices[m].x);
        EXPECT_FLOAT_EQ(patches[0].vertices[m].y, before[0].vertices[m].y);
        EXPECT_NEAR(patches[0].vertices[m].z, 0.0f, 1e-3f);
        EXPECT_EQ(patches[0].normals[m], glm::vec3(0, 0, 1));
    }
    for (std::size_t i = 1; i < patches.size(); ++i)
        EXPECT_EQ(patches[i].vertices, before[i].vertices);
}

TEST(OuterShellExtract, TheOuterShellIsNeverFittedOntoItself)
{
    // Two unconnected copies of one box, so each lies within the other's
    // bounds. Their +X face is cut at y = 3, which keeps the centre ray
    // off a diagonal: it crosses the other copy once, and both count as
    // internal. The first copy is the outer shell all the same.
    const auto copy = [](int32_t first) {
        std::vector<TriangleData> box = boxPatches({0, 0, 0}, {20, 10, 7});
        box[2] = quadPatch({20, 0, 0}, {0, 3, 0}, {0, 0, 7});
        box.push_back(quadPatch({20, 3, 0}, {0, 7, 0}, {0, 0, 7}));
        for (std::size_t i = 0; i < box.size(); ++i)
            for (int32_t j = 0; j < int32_t(box.size()); ++j)
                if (j != int32_t(i))
                    box[i].neighbors.push_back(first + j);
        return box;
    };
    std::vector<TriangleData> patches = copy(0);
    append(patches, copy(7));
    ASSERT_EQ(ShellProcessor::FindComponents(patches).size(), 2u);
    EXPECT_TRUE(ShellProcessor::IsInside({10, 5, 3.5f}, patches, {7, 8, 9, 10, 11, 12, 13}));
    const std::vector<TriangleData> before = patches;

    ShellProcessor::ExtractOuterShell(patches);

    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(patches[i].vertices, before[i].vertices) << "outer patch " << i;
}
