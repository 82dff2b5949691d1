/*
 * Builds median-split trees over small sets of boxes whose answers can be worked out by hand, then
 * checks structure, overlap queries and traversals. Most inputs come from a row of unit cubes
 * along x, some with NaN coordinates planted in them. A tree keeps its boxes in slots: a node
 * covers a half-open range of slots, and order() turns a slot into the position the box had in the
 * input. Results are therefore mapped back through order() before they are compared with input
 * positions. The structural check runs first in the tests that use it, so a wrong query answer can
 * be told from a badly built tree.
 */
#include "geometry/MedianBoxTree.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using geometry::MedianBox;
using geometry::MedianBoxTree;
using geometry::MedianBoxTreeNode;
using geometry::MedianSplitAxis;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The box reaches half to either side of the centre, so the default gives a cube with edges of
// length 1.
MedianBox cube(float x, float y, float z, float half = 0.5f)
{
    return {glm::vec3(x, y, z) - half, glm::vec3(x, y, z) + half};
}

// With the default step, box i spans x from 2i - 0.5 to 2i + 0.5, which leaves a gap of 1 between
// neighbours. The expected positions in the tests below follow from this spacing.
std::vector<MedianBox> row(int count, float step = 2.0f)
{
    std::vector<MedianBox> boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back(cube(float(i) * step, 0.0f, 0.0f));
    return boxes;
}

// Every tree must hold each position once, bound its boxes in every node and
// keep a split's left centres at or below its right ones, NaNs on the right.
void expectSoundTree(const MedianBoxTree& tree, std::size_t count)
{
    // Sorting a copy of the order and comparing it with 0, 1, 2 and so on proves a permutation: a
    // lost position or a duplicate shifts some entry away from its index.
    std::vector<std::uint64_t> sorted = tree.order();
    std::sort(sorted.begin(), sorted.end());
    // A wrong size has to stop the helper here, since the next loop indexes up to count. ASSERT_EQ
    // leaves only this function, and the calling test goes on.
    ASSERT_EQ(sorted.size(), count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(sorted[i], i);
    for (const MedianBoxTreeNode& node : tree.nodes()) {
        for (std::uint64_t i = node.first; i < node.end; ++i) {
            const MedianBox& box = tree.slotBoxes()[std::size_t(i)];
            for (int a = 0; a < 3; ++a) {
                // A comparison with NaN is false, so an unguarded check would fail on boxes that
                // are NaN on purpose. Each bound is guarded by itself, because a box may be NaN in
                // one coordinate only.
                if (!std::isnan(box.min[a])) {
                    EXPECT_LE(node.boxMin[a], box.min[a]);
                }
                if (!std::isnan(box.max[a])) {
                    EXPECT_GE(node.boxMax[a], box.max[a]);
                }
            }
        }
        if (node.isLeaf())
            continue;
        const MedianBoxTreeNode& left = tree.nodes()[std::size_t(node.left)];
        const MedianBoxTreeNode& right = tree.nodes()[std::size_t(node.right)];
        // The children must share out the parent's slots without gap or overlap, the left half
        // rounded down: a node over slots 0 to 5 splits into 0 to 2 and 2 to 5.
        EXPECT_EQ(left.first, node.first);
        EXPECT_EQ(left.end, right.first);
        EXPECT_EQ(right.end, node.end);
        EXPECT_EQ(left.end, node.first + (node.end - node.first) / 2);
    }
}

// One tree and one query on it. The expected positions are listed in ascending order because the
// found ones are sorted before the comparison.
struct OverlapCase
{
    std::string name;
    std::vector<MedianBox> boxes;
    std::uint64_t leafSize;
    glm::vec3 queryMin;
    glm::vec3 queryMax;
    std::vector<std::uint64_t> expected; // sorted positions
};

} // namespace

TEST(MedianBoxTree, OverlapQueriesFindExactlyTheMeetingBoxes)
{
    std::vector<MedianBox> nanFirst = row(5);
    nanFirst[0].min.y = kNaN; // first in the only leaf: its bounds must not go NaN
    std::vector<MedianBox> withNaN = row(12);
    withNaN[3] = {glm::vec3(kNaN), glm::vec3(kNaN)};
    withNaN[7].min.y = kNaN; // centre NaN along y only
    // Query bounds are inclusive: in "touching counts" the window from 2.5 to 3.5 only meets the
    // end of box 1 (1.5 to 2.5) and the start of box 2 (3.5 to 4.5), and both count. The NaN cases
    // query nearly all space, so a missing position other than the NaN boxes means that a NaN
    // leaked into a node's bounds.
    const std::vector<OverlapCase> cases = {
        {"empty", {}, 8, glm::vec3(-1e9f), glm::vec3(1e9f), {}},
        {"one box hit", {cube(0, 0, 0)}, 8, glm::vec3(0.2f), glm::vec3(3.0f), {0}},
        {"one box missed", {cube(0, 0, 0)}, 8, glm::vec3(0.6f), glm::vec3(3.0f), {}},
        {"touching counts", row(40), 4, glm::vec3(2.5f, 0, 0), glm::vec3(3.5f, 0, 0), {1, 2}},
        {"window over a long row",
         row(40),
         4,
         glm::vec3(9.9f, -1, -1),
         glm::vec3(20.1f, 1, 1),
         {5, 6, 7, 8, 9, 10}},
        {"leaf size zero still splits",
         row(10),
         0,
         glm::vec3(5.9f, 0, 0),
         glm::vec3(6.1f, 0, 0),
         {3}},
        {"duplicates all found",
         std::vector<MedianBox>(20, cube(1, 1, 1)),
         2,
         glm::vec3(1.0f),
         glm::vec3(1.0f),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"a NaN box first hides none",
         nanFirst,
         8,
         glm::vec3(-1e9f),
         glm::vec3(1e9f),
         {1, 2, 3, 4}},
        {"NaN boxes never meet, the rest still do",
         withNaN,
         2,
         glm::vec3(-1e9f),
         glm::vec3(1e9f),
         {0, 1, 2, 4, 5, 6, 8, 9, 10, 11}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MedianBoxTree tree(c.boxes, {c.leafSize, MedianSplitAxis::NodeBox});
        expectSoundTree(tree, c.boxes.size());
        // An empty tree has no node to start from and reports -1; otherwise the root is node 0.
        EXPECT_EQ(tree.root(), c.boxes.empty() ? -1 : 0);
        std::vector<std::uint64_t> found = tree.overlapping(c.queryMin, c.queryMax);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.expected);
    }
}

TEST(MedianBoxTree, SplitsAtTheMedianOfTheLongestAxisWithNaNCentresLast)
{
    // Spread along y; x and z barely vary, so the root splits along y.
    std::vector<MedianBox> boxes;
    // The NaNs sit among the finite values, so they reach the right half only if the split moves
    // them there. Eight boxes split four and four.
    for (float y : {5.0f, kNaN, 1.0f, 4.0f, 0.0f, kNaN, 3.0f, 2.0f})
        boxes.push_back({glm::vec3(0.0f, y, 0.0f), glm::vec3(0.1f, y, 0.1f)});
    // Both axis rules must pick y here: the node box and the centres both extend about 5 along y
    // and at most 0.1 along x and z.
    for (MedianSplitAxis axis : {MedianSplitAxis::NodeBox, MedianSplitAxis::CentreSpread}) {
        const MedianBoxTree tree(boxes, {2, axis});
        expectSoundTree(tree, boxes.size());
        const MedianBoxTreeNode& root = tree.nodes()[0];
        ASSERT_FALSE(root.isLeaf());
        const MedianBoxTreeNode& right = tree.nodes()[std::size_t(root.right)];
        float leftHighest = -1e9f;
        // std::max keeps its first argument when the second is NaN, so a NaN on the left would go
        // unseen in this loop. The count of two NaNs on the right catches that case.
        for (std::uint64_t i = root.first; i < right.first; ++i)
            leftHighest = std::max(leftHighest, boxes[std::size_t(tree.order()[i])].min.y);
        int rightNaNs = 0;
        for (std::uint64_t i = right.first; i < right.end; ++i) {
            const float y = boxes[std::size_t(tree.order()[i])].min.y;
            if (std::isnan(y))
                ++rightNaNs;
            else
                EXPECT_LE(leftHighest, y);
        }
        EXPECT_EQ(rightNaNs, 2);
        EXPECT_FLOAT_EQ(leftHighest, 3.0f); // 0, 1, 2, 3 left of 4, 5 and the NaNs
    }
}

TEST(MedianBoxTree, PositionBreaksTiesKeepsEqualCentresInGivenOrder)
{
    // Equal centres along x: with the tie rule the halves keep input order.
    const std::vector<MedianBox> boxes(40, cube(3, 0, 0));
    // The third option switches on the tie rule by position. Without it, equal centres could
    // legally end up in another order.
    const MedianBoxTree tree(boxes, {4, MedianSplitAxis::NodeBox, true});
    expectSoundTree(tree, boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(tree.order()[i], i);

    // A double tree answers as the float one on the same boxes.
    std::vector<geometry::MedianBoxD> wide;
    // Centres and bounds of the row are multiples of 0.5, exact in both float and double, so both
    // trees compare the same numbers and no rounding can reorder them.
    for (const MedianBox& b : row(30))
        wide.push_back({glm::dvec3(b.min), glm::dvec3(b.max)});
    const geometry::MedianBoxTreeD doubles(wide, {4, MedianSplitAxis::CentreSpread, false});
    const MedianBoxTree floats(row(30), {4, MedianSplitAxis::CentreSpread, false});
    EXPECT_EQ(doubles.order(), floats.order());
    // The results are compared unsorted, so both trees must also report their finds in the same
    // sequence. The window from 7 to 13 meets boxes 4, 5 and 6.
    EXPECT_EQ(doubles.overlapping(glm::dvec3(7, 0, 0), glm::dvec3(13, 0, 0)),
              floats.overlapping(glm::vec3(7, 0, 0), glm::vec3(13, 0, 0)));
}

TEST(MedianBoxTree, NearestFirstVisitFindsTheNearestAndPrunes)
{
    const std::vector<MedianBox> boxes = row(64);
    const MedianBoxTree tree(boxes, {4, MedianSplitAxis::NodeBox});
    const glm::vec3 query(41.2f, 3.0f, 0.0f);
    // Squared distance from the query to the node's box, zero inside it. It never exceeds the
    // squared distance to a centre in that box, so skipping a node whose value is above the best
    // cannot lose the nearest centre.
    const auto distance = [&query](const MedianBoxTreeNode& node) {
        const glm::vec3 d =
            glm::max(glm::vec3(0.0f), glm::max(node.boxMin - query, query - node.boxMax));
        return glm::dot(d, d);
    };
    float best = std::numeric_limits<float>::infinity();
    std::uint64_t bestPosition = 0;
    int leavesSeen = 0;
    // The bound is passed as a callable so that the traversal can read the current best, which
    // shrinks as leaves are visited. Box 21 gives 0.8² + 3² = 9.64, while the leaf of boxes 16 to
    // 19 is already 2.7² + 2.5² = 13.54 away.
    tree.visitNearestFirst(
        distance, [&best] { return best; },
        [&](const MedianBoxTreeNode& leaf) {
            ++leavesSeen;
            for (std::uint64_t i = leaf.first; i < leaf.end; ++i) {
                const std::uint64_t p = tree.order()[std::size_t(i)];
                const glm::vec3 d = 0.5f * (boxes[p].min + boxes[p].max) - query;
                if (glm::dot(d, d) < best) {
                    best = glm::dot(d, d);
                    bestPosition = p;
                }
            }
        });
    EXPECT_EQ(bestPosition, 21u); // centre x = 42
    EXPECT_LT(leavesSeen, 16);    // far leaves pruned

    // The plain visit goes left before right and skips what enter refuses.
    std::vector<std::uint64_t> leftOfTen;
    // The condition applies to whole nodes: boxes 6 and 7 begin beyond 10 but are collected
    // because their leaf begins at 7.5. The next leaf begins at 15.5 and is refused.
    tree.visit([](const MedianBoxTreeNode& node) { return node.boxMin.x < 10.0f; },
               [&](const MedianBoxTreeNode& leaf) {
                   for (std::uint64_t i = leaf.first; i < leaf.end; ++i)
                       leftOfTen.push_back(tree.order()[std::size_t(i)]);
               });
    // Leaves of four along the row: 0-3, then 4-7 (its box starts at 7.5).
    ASSERT_EQ(leftOfTen.size(), 8u);
    // Only the order of the leaves is checked, not the order inside a leaf, which is left open
    // without the tie rule.
    EXPECT_LT(*std::max_element(leftOfTen.begin(), leftOfTen.begin() + 4), 4u);
    EXPECT_GE(*std::min_element(leftOfTen.begin() + 4, leftOfTen.end()), 4u);
    EXPECT_LT(*std::max_element(leftOfTen.begin(), leftOfTen.end()), 8u);

    int visitsOfEmpty = 0;
    // A default-constructed tree must return without calling the leaf function, even though the
    // bound of 1 would leave room for a near node.
    MedianBoxTree().visitNearestFirst(
        distance, [] { return 1.0f; }, [&](const MedianBoxTreeNode&) { ++visitsOfEmpty; });
    EXPECT_EQ(visitsOfEmpty, 0);
}
