#include "simulation/DexelIntervalList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using tridexel::DexelInterval;
using tridexel::DexelIntervalList;

namespace {

std::vector<std::pair<double, double>> pairsOf(const DexelIntervalList& list)
{
    std::vector<std::pair<double, double>> pairs;
    for (const DexelInterval& interval : list) {
        pairs.emplace_back(interval.begin, interval.end);
    }
    return pairs;
}

using Pairs = std::vector<std::pair<double, double>>;

} // namespace

// The list keeps its first interval in itself and moves to the heap past
// it: every edit across that border keeps the intervals in order.
TEST(DexelIntervalList, EditsAcrossTheHeldIntervalKeepOrder)
{
    DexelIntervalList list{{0, 10}};
    EXPECT_EQ(list.capacity(), 1u);
    list.front().end = 4;
    list.insert(list.end(), {6, 10});
    EXPECT_EQ(pairsOf(list), (Pairs{{0, 4}, {6, 10}}));
    list.insert(list.begin() + 1, {5, 5.5});
    list.insert(list.begin(), list[2]); // an element of the list itself
    EXPECT_EQ(pairsOf(list), (Pairs{{6, 10}, {0, 4}, {5, 5.5}, {6, 10}}));
    list.erase(list.begin(), list.begin() + 3);
    EXPECT_EQ(pairsOf(list), (Pairs{{6, 10}}));
    for (int i = 0; i < 20; ++i) {
        list.push_back(list.back()); // grows past several capacities
    }
    EXPECT_EQ(list.size(), 21u);
    EXPECT_EQ(list.back().begin, 6);
    list.assign(1, DexelInterval{-1, 1});
    EXPECT_EQ(pairsOf(list), (Pairs{{-1, 1}}));
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(DexelIntervalList, CopiesAndMovesLeaveBothListsWhole)
{
    const DexelIntervalList one{{1, 2}};
    const DexelIntervalList three{{1, 2}, {3, 4}, {5, 6}};
    for (const DexelIntervalList& source : {one, three}) {
        DexelIntervalList copy = source;
        EXPECT_EQ(copy, source);
        DexelIntervalList moved = std::move(copy);
        EXPECT_EQ(moved, source);
        EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): moved-from is empty
        copy = moved;
        moved = DexelIntervalList{{7, 8}};
        EXPECT_EQ(copy, source);
        EXPECT_EQ(pairsOf(moved), (Pairs{{7, 8}}));
        moved.swap(copy);
        EXPECT_EQ(moved, source);
        EXPECT_NE(moved, copy);
    }
    std::vector<DexelIntervalList> grid(3, three);
    grid.resize(1000, one); // the grid's own array moves its lists
    EXPECT_EQ(grid[2], three);
    EXPECT_EQ(grid[999], one);
}
