// Flattening of a two-level hierarchy into one node list.
#include "geometry/BvhTranslator.h"

#include <gtest/gtest.h>

#include <algorithm>

using glm::AABB;
using glm::vec3;
using RadeonRays::Bvh;
using RadeonRays::BvhTranslator;

namespace {

std::vector<AABB> unitBoxesAlongX(int count, float start)
{
    std::vector<AABB> boxes;
    for (int i = 0; i < count; ++i)
        boxes.emplace_back(vec3(start + 3.0f * float(i), 0, 0),
                           vec3(start + 3.0f * float(i) + 1, 1, 1));
    return boxes;
}

int asInt(float f)
{
    return int(f);
}

} // namespace

TEST(BvhTranslator, TwoMeshesTwoInstancesGiveTwelveNodes)
{
    Bvh first, second, top;
    first.Build(unitBoxesAlongX(3, 0));    // 3 triangles: 5 nodes
    second.Build(unitBoxesAlongX(2, 100)); // 2 triangles: 3 nodes
    top.Build({AABB(vec3(0), vec3(8, 1, 1)), AABB(vec3(100, 0, 0), vec3(104, 1, 1))});
    ASSERT_EQ(first.nodeCount(), 5u);
    ASSERT_EQ(second.nodeCount(), 3u);
    ASSERT_EQ(top.nodeCount(), 3u);

    BvhTranslator t;
    t.Process(&top, {&first, &second}, {MeshInstance{"a", 1}, MeshInstance{"b", 2}});
    ASSERT_EQ(t.nodes.size(), 12u);
    EXPECT_EQ(t.topLevelIndex, 8);
    EXPECT_EQ(t.bvhRootStartIndices, (std::vector<int>{0, 5}));

    // Interior nodes link to children inside their own mesh's range; leaves
    // of the second mesh index triangles after the first mesh's three.
    for (int i = 0; i < 8; ++i) {
        const auto& n = t.nodes[size_t(i)];
        const int lo = i < 5 ? 0 : 5, hi = i < 5 ? 5 : 8;
        if (n.LRLeaf.z == 0.0f) {
            EXPECT_GT(asInt(n.LRLeaf.x), i);
            EXPECT_LT(asInt(n.LRLeaf.y), hi);
            EXPECT_GE(asInt(n.LRLeaf.x), lo);
        } else {
            EXPECT_EQ(n.LRLeaf.z, 1.0f);
            EXPECT_EQ(n.LRLeaf.y, 1.0f);
            if (i >= 5)
                EXPECT_GE(asInt(n.LRLeaf.x), 3) << "node " << i;
            else
                EXPECT_LT(asInt(n.LRLeaf.x), 3) << "node " << i;
        }
    }
    // Root boxes: the first mesh spans x 0..7.
    EXPECT_EQ(t.nodes[0].bboxmin, vec3(0));
    EXPECT_EQ(t.nodes[0].bboxmax, vec3(7, 1, 1));

    // Top level from 8 on: root, then its two leaves marked -instance - 1.
    const auto& root = t.nodes[8];
    EXPECT_EQ(root.LRLeaf, vec3(9, 10, 0));
    std::vector<float> marks = {t.nodes[9].LRLeaf.z, t.nodes[10].LRLeaf.z};
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, (std::vector<float>{-2.0f, -1.0f}));
    EXPECT_EQ(t.nodes[9].LRLeaf.x, 0.0f); // every instance points at the first mesh
    EXPECT_EQ(t.nodes[9].LRLeaf.y, 0.0f);
    EXPECT_EQ(t.nodes[11].LRLeaf, vec3(0)); // the spare slot stays zero
}

TEST(BvhTranslator, TopLevelLargerThanTwoSlotsPerInstanceStaysInRange)
{
    Bvh mesh, top;
    mesh.Build(unitBoxesAlongX(1, 0));
    // Four instances placed apart: the top level has 7 nodes.
    top.Build(unitBoxesAlongX(4, 0));
    ASSERT_EQ(top.nodeCount(), 7u);

    BvhTranslator t;
    t.Process(&top, {&mesh}, {MeshInstance{}, MeshInstance{}, MeshInstance{}, MeshInstance{}});
    EXPECT_EQ(t.nodes.size(), 1u + 8u);
    // With instances but no top-level slots reserved for them: sized by the tree.
    BvhTranslator none;
    none.Process(&top, {&mesh}, {});
    ASSERT_EQ(none.nodes.size(), 1u + 7u);
    std::vector<float> marks;
    for (size_t i = 1; i < none.nodes.size(); ++i)
        if (none.nodes[i].LRLeaf.z < 0.0f)
            marks.push_back(none.nodes[i].LRLeaf.z);
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, (std::vector<float>{-4.0f, -3.0f, -2.0f, -1.0f}));
}

TEST(BvhTranslator, BoxHierarchyKeepsEveryPrimitive)
{
    Bvh bvh;
    std::vector<AABB> boxes = unitBoxesAlongX(9, 0);
    boxes.insert(boxes.begin() + 4, AABB()); // an empty box is skipped
    bvh.Build(boxes);
    ASSERT_EQ(bvh.indexCount(), 9u);
    std::vector<int> seen(bvh.packedIndices(), bvh.packedIndices() + bvh.indexCount());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 9}));

    Bvh empty;
    empty.Build({});
    EXPECT_EQ(empty.nodeCount(), 0u);
    EXPECT_EQ(empty.root(), nullptr);
}
