// The machining order of one layer of the cylinder path: pieces of passes
// chained across neighbouring passes, turning back, reaching farther
// passes through the later tiers, and the anchor of the previous layer.
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/rotary/PathOrder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using fbvh::FBVH;
using fbvh::LocationIndex;

namespace {

LocationIndex at(int column, int row, int step = 1)
{
    return LocationIndex{column, row, 0, 1, step, 1};
}

// The locations of one pass along the rows (direction non-zero): column
// `column`, rows `from` .. `to` in that order.
std::vector<LocationIndex> pass(int column, int from, int to, int step = 1)
{
    std::vector<LocationIndex> out;
    for (int r = from; from <= to ? r <= to : r >= to; r += from <= to ? step : -step)
        out.push_back(at(column, r, step));
    return out;
}

std::vector<std::pair<int, int>> cells(const std::vector<LocationIndex>& list)
{
    std::vector<std::pair<int, int>> out;
    for (const LocationIndex& l : list)
        out.emplace_back(l.column, l.row);
    return out;
}

std::vector<LocationIndex> joined(std::initializer_list<std::vector<LocationIndex>> parts)
{
    std::vector<LocationIndex> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<LocationIndex> ordered(std::vector<LocationIndex> list, int direction = 1)
{
    FBVH e;
    LocationIndex last;
    e.pathFinder(list, direction, true, last);
    return list;
}

} // namespace

TEST(PassOrdering, SingleLocationStaysAndKeepsTheOldLast)
{
    FBVH e;
    std::vector<LocationIndex> one = {at(3, 4)};
    LocationIndex last = at(9, 9);
    e.pathFinder(one, 1, false, last);
    EXPECT_EQ(cells(one), cells({at(3, 4)}));
    EXPECT_EQ(last.column, 9);
    EXPECT_EQ(last.row, 9);
}

TEST(PassOrdering, IsolatedLocationsOccurTwiceEach)
{
    // (4, 0) overlaps the first along the pass and comes first, through
    // the second tier; (2, 5) then lies behind.
    const auto order = ordered({at(0, 0), at(2, 5), at(4, 0)});
    EXPECT_EQ(cells(order),
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {4, 0}, {4, 0}, {2, 5}, {2, 5}}));
}

TEST(PassOrdering, SweepsForwardInAZigzagAndTurnsBack)
{
    // From column 0 every pass lies ahead: a plain zigzag.
    const auto zigzag =
        ordered(joined({pass(0, 0, 4), pass(1, 0, 4), pass(2, 0, 4), pass(3, 0, 4)}));
    EXPECT_EQ(cells(zigzag),
              cells(joined({pass(0, 0, 4), pass(1, 4, 0), pass(2, 0, 4), pass(3, 4, 0)})));
    // From column 2: forward to 3, then back over 1 (two columns away,
    // beyond maxGap 1: the second tier) and 0.
    const auto back = ordered(joined({pass(2, 0, 4), pass(0, 0, 4), pass(1, 0, 4), pass(3, 0, 4)}));
    EXPECT_EQ(cells(back),
              cells(joined({pass(2, 0, 4), pass(3, 4, 0), pass(1, 0, 4), pass(0, 4, 0)})));
}

TEST(PassOrdering, PiecesBesideNoOverlapAreReachedByTheirCrossDistanceFirst)
{
    // Neither piece overlaps the current pass along it: the third tier
    // weighs the cross distance a hundredfold, so column 1, farther away
    // in the plane, comes before column 2.
    const auto order = ordered(joined({pass(0, 0, 4), pass(2, 10, 12), pass(1, 20, 22)}));
    EXPECT_EQ(cells(order), cells(joined({pass(0, 0, 4), pass(1, 20, 22), pass(2, 12, 10)})));
}

TEST(PassOrdering, NearestPieceWhenNothingLiesToEitherSide)
{
    // All pieces on the current pass: the nearest by plain distance.
    const auto order = ordered(joined({pass(0, 0, 2), pass(0, 10, 12), pass(0, 5, 6)}));
    EXPECT_EQ(cells(order), cells(joined({pass(0, 0, 2), pass(0, 5, 6), pass(0, 10, 12)})));
}

TEST(PassOrdering, EntryLocationNeverStaysInTheOrder)
{
    FBVH e;
    // Joined with the layer's first locations: only the entry goes.
    std::vector<LocationIndex> list = pass(0, 0, 4);
    LocationIndex last = at(0, -1);
    e.pathFinder(list, 1, false, last);
    EXPECT_EQ(cells(list), cells(pass(0, 0, 4)));
    EXPECT_EQ(last.row, 4);
    // Apart from them: its piece of one is dropped, the order starts at
    // the end nearest to it.
    list = pass(1, 0, 4);
    last = at(1, 9);
    e.pathFinder(list, 1, false, last);
    EXPECT_EQ(cells(list), cells(pass(1, 4, 0)));
    EXPECT_EQ(last.row, 0);
}

TEST(PassOrdering, RingsRunAlongColumnsWithRowsAsPasses)
{
    // Direction 0: a pass is a row; the two rows zigzag.
    std::vector<LocationIndex> rows;
    for (int c = 0; c < 4; ++c)
        rows.push_back(at(c, 5));
    for (int c = 0; c < 4; ++c)
        rows.push_back(at(c, 4));
    const auto order = ordered(rows, 0);
    EXPECT_EQ(cells(order), (std::vector<std::pair<int, int>>{
                                {0, 5}, {1, 5}, {2, 5}, {3, 5}, {3, 4}, {2, 4}, {1, 4}, {0, 4}}));
}
