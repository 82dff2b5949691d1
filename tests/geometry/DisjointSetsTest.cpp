/*
 * Joins items into sets under two rules and compares the results with a plain relabelling model.
 * One rule names the joined set after the lower of the two roots, the other after the root of the
 * first argument. The random test feeds the same pairs to both rules and to one model each, then
 * compares names, not just membership. A fixed sequence afterwards shows how the order of joins
 * decides the name.
 */
#include "geometry/DisjointSets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The sets by relabelling: joining moves every item of the kept set's
// partner under the kept label, the plain reading of both join rules.
struct NaiveSets
{
    std::vector<std::size_t> label;
    explicit NaiveSets(std::size_t n) : label(n)
    {
        for (std::size_t i = 0; i < n; ++i)
            label[i] = i;
    }
    bool join(std::size_t keep, std::size_t other)
    {
        // Both labels are copied before the loop, which overwrites the entries they came from.
        const std::size_t kept = label[keep], gone = label[other];
        if (kept == gone)
            return false;
        for (std::size_t& l : label)
            if (l == gone)
                l = kept;
        return true;
    }
};

TEST(DisjointSets, EachJoinRuleNamesTheSetsAsItSaysOverSeededJoins)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const std::size_t n = 1 + random() % 60;
        geometry::BasicDisjointSets<std::uint32_t> lowest(n), first(n);
        NaiveSets lowestOracle(n), firstOracle(n);
        for (std::size_t k = 0; k < 2 * n; ++k) {
            // The two items may be equal or already joined; then every join must return false and
            // change nothing.
            const std::uint32_t a = std::uint32_t(random() % n), b = std::uint32_t(random() % n);
            // Under the lowest root: the lower label of the two sets stays.
            const std::size_t la = lowestOracle.label[a], lb = lowestOracle.label[b];
            EXPECT_EQ(lowest.joinUnderLowest(a, b),
                      la < lb ? lowestOracle.join(a, b) : lowestOracle.join(b, a))
                << "seed " << seed;
            EXPECT_EQ(first.joinUnderFirst(a, b), firstOracle.join(a, b)) << "seed " << seed;
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            EXPECT_EQ(lowest.root(i), lowestOracle.label[i]) << "seed " << seed << " item " << i;
            EXPECT_EQ(first.root(i), firstOracle.label[i]) << "seed " << seed << " item " << i;
        }
    }
}

TEST(DisjointSets, TheRepresentativeOfAJoinUnderTheFirstFollowsTheJoinOrder)
{
    geometry::DisjointSets sets(6);
    EXPECT_TRUE(sets.joinUnderFirst(4, 1));
    EXPECT_TRUE(sets.joinUnderFirst(1, 5)); // 1's root is 4
    EXPECT_FALSE(sets.joinUnderFirst(5, 4));
    EXPECT_EQ(sets.root(5), 4u);
    EXPECT_EQ(sets.root(1), 4u);
    // Item 5 has root 4 and item 2 is its own root, so the whole set moves under 2, including item
    // 4.
    EXPECT_TRUE(sets.joinUnderLowest(5, 2));
    EXPECT_EQ(sets.root(4), 2u);
    EXPECT_EQ(sets.root(0), 0u);
    EXPECT_EQ(sets.root(3), 3u);
    EXPECT_EQ(geometry::DisjointSets(0).size(), 0u);
}

} // namespace
