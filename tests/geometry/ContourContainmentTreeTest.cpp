// The containment forest of closed contours: nesting, odd and even levels,
// refusals of crossing, touching and larger contours, and node ownership.
#include "geometry/ContourContainmentTree.h"

#include <gtest/gtest.h>

#include <memory>

using Clipper2Lib::PathD;

namespace {

// Counter-clockwise from (x0, y0). That corner is the path's first point, which the identical and
// crossing cases below depend on.
PathD treeSquare(double x0, double y0, double side)
{
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

// Owns every node of a forest for the length of a test.
struct Forest
{
    explicit Forest(const std::vector<PathD>& paths)
        : roots(ContourRelation::generateContainRelations(paths))
    {
        // Each call appends a root's whole tree to the same list, so after the loop it holds the
        // nodes of every root.
        for (ContourRelation* root : roots)
            root->getAllContourRelations(all);
    }
    // Deletes node by node from the flat list. This works because deleting a node leaves its
    // children alone; if it took them along, they would be deleted twice.
    ~Forest()
    {
        for (ContourRelation* node : all)
            delete node;
    }
    std::vector<ContourRelation*> roots;
    std::vector<ContourRelation*> all;
};

} // namespace

TEST(ContourContainmentTree, Shapes)
{
    struct Case
    {
        const char* name;
        std::vector<PathD> paths;
        size_t roots;
        size_t firstRootChildren;
    };
    // In the crossing case the first point (8, 8) is inside the larger square, but the contour
    // reaches out to 12, so one inside point is not enough to nest it. In the last case the square
    // of area 144 becomes the root over the one of area 100 listed before it.
    const Case cases[] = {
        {"empty", {}, 0, 0},
        {"one", {treeSquare(0, 0, 10)}, 1, 0},
        {"two apart", {treeSquare(0, 0, 10), treeSquare(20, 0, 10)}, 2, 0},
        // The second's first point lies on the first's boundary.
        {"two identical", {treeSquare(0, 0, 10), treeSquare(0, 0, 10)}, 2, 0},
        {"crossing the boundary", {treeSquare(0, 0, 10), treeSquare(8, 8, 4)}, 2, 0},
        {"inside", {treeSquare(2, 2, 3), treeSquare(0, 0, 10)}, 1, 1},
        // Larger areas are never placed below smaller ones, whatever the input order.
        {"larger never below", {treeSquare(0, 0, 10), treeSquare(-1, -1, 12)}, 1, 1},
    };
    for (const Case& c : cases) {
        Forest f(c.paths);
        ASSERT_EQ(f.roots.size(), c.roots) << c.name;
        EXPECT_EQ(f.all.size(), c.paths.size()) << c.name;
        for (ContourRelation* root : f.roots)
            EXPECT_TRUE(root->odd) << c.name;
        // The empty input has no first root to look at.
        if (c.roots > 0) {
            EXPECT_EQ(f.roots[0]->children.size(), c.firstRootChildren) << c.name;
        }
    }
}

TEST(ContourContainmentTree, NestedLevelsAlternate)
{
    const PathD outer = treeSquare(0, 0, 30), hole = treeSquare(5, 5, 20),
                island = treeSquare(10, 10, 5);
    // Given out of order, so the nesting must come from the geometry: areas 900, 400 and 25 end up
    // on levels one, two and three, which are odd, even and odd.
    Forest f({island, outer, hole});
    ASSERT_EQ(f.roots.size(), 1u);
    ContourRelation* root = f.roots[0];
    EXPECT_EQ(root->path, outer);
    EXPECT_FLOAT_EQ(root->area, 900.f);
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_FALSE(root->children[0]->odd);
    ASSERT_EQ(root->children[0]->children.size(), 1u);
    EXPECT_TRUE(root->children[0]->children[0]->odd);

    // Parents come before their descendants in the collected list, and a level of the other parity
    // is passed through: the island is found although the hole between is left out.
    std::vector<ContourRelation*> odd;
    root->getOddEvenContours(odd, true);
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0]->path, outer);
    EXPECT_EQ(odd[1]->path, island);
    std::vector<ContourRelation*> even;
    root->getOddEvenContours(even, false);
    ASSERT_EQ(even.size(), 1u);
    EXPECT_EQ(even[0]->path, hole);
}

TEST(ContourContainmentTree, DeletingANodeKeepsItsChildren)
{
    // Held as raw pointers, not in a Forest, whose destructor would delete the root a second time.
    // The child outlives its parent and has to be deleted separately.
    std::vector<ContourRelation*> roots =
        ContourRelation::generateContainRelations({treeSquare(0, 0, 10), treeSquare(2, 2, 3)});
    ASSERT_EQ(roots.size(), 1u);
    ContourRelation* child = roots[0]->children.at(0);
    delete roots[0];
    EXPECT_EQ(child->path, treeSquare(2, 2, 3));
    delete child;
}
