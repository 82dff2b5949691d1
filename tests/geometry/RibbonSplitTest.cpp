// Splitting a band outline into its sides and trimming their end caps.
#include "geometry/clipper2/Clipper2Offset.h"
#include "tests/geometry/ClipperTestHelper.h"

#include <gtest/gtest.h>

#include <cmath>

using Clipper2Lib::MakePathD;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Utility::ClipperHelper;

namespace {

const PathD line = MakePathD({0, 0, 10, 0});

PathsD bandOf(const PathD& reference, double width)
{
    return Clipper2Lib::InflatePaths({reference}, width, Clipper2Lib::JoinType::Round,
                                     Clipper2Lib::EndType::Round, 2.0, 4);
}

// Points more than 0.001 from the sides' lines y = 1 and y = -1: cap points.
int capPoints(const PathD& side)
{
    int count = 0;
    for (const auto& p : side)
        count += std::abs(std::abs(p.y) - 1.0) > 0.001 ? 1 : 0;
    return count;
}

} // namespace

TEST(Ribbon, BandSplitsIntoSidesAboveAndBelowAndTrimsToOneCapPointEach)
{
    const auto split = helper.SplitRibbon(line, bandOf(line, 2));
    ASSERT_TRUE(split.success) << split.error;
    EXPECT_TRUE(split.error.empty());
    // The first side runs along the line's direction.
    EXPECT_GT(split.first[1].x - split.first[0].x, 0);
    EXPECT_EQ(split.first.front(), split.second.back());
    EXPECT_EQ(split.second.front(), split.first.back());

    for (const PathD* side : {&split.first, &split.second}) {
        const PathD trimmed = helper.TrimArcsByProjection(*side, line, 2);
        EXPECT_EQ(capPoints(trimmed), 2); // one at each end
        EXPECT_GT(capPoints(*side), 2);
    }
    // One side lies above the line, the other below.
    EXPECT_LT(split.first[split.first.size() / 2].y * split.second[split.second.size() / 2].y, 0);
}

TEST(Ribbon, SplitFailures)
{
    struct Case
    {
        const char* name;
        PathD reference;
        PathsD outlines;
        const char* error;
    };
    const Case cases[] = {
        {"one-point line", MakePathD({0, 0}), bandOf(line, 2), "输入数据无效"},
        {"no outline", line, {}, "输入数据无效"},
        {"largest outline a triangle",
         line,
         {MakePathD({0, 0, 5, 0, 0, 5})},
         "未找到有效的 Ribbon 轮廓"},
        {"closed loop", MakePathD({0, 0, 10, 0, 10, 10, 0, 0}), bandOf(line, 2), "切割锚点重合"},
    };
    for (const Case& c : cases) {
        const auto split = helper.SplitRibbon(c.reference, c.outlines);
        EXPECT_FALSE(split.success) << c.name;
        EXPECT_EQ(split.error, c.error) << c.name;
        EXPECT_TRUE(split.first.empty() && split.second.empty()) << c.name;
    }
}

TEST(Ribbon, OfEqualLargestOutlinesTheFirstIsSplit)
{
    // Integer outlines, so both areas are exactly equal.
    const PathD band = MakePathD({-1, 0, 0, -1, 10, -1, 11, 0, 10, 1, 0, 1});
    PathD shifted = band;
    for (auto& p : shifted)
        p.y += 100;
    const auto split = helper.SplitRibbon(line, {band, shifted});
    ASSERT_TRUE(split.success);
    for (const auto& p : split.first)
        EXPECT_LT(std::abs(p.y), 2);
}

TEST(Ribbon, TrimLeavesUnsuitableInputAlone)
{
    const PathD single = MakePathD({1, 1});
    EXPECT_EQ(helper.TrimArcsByProjection(single, line, 2), single);
    const PathD side = MakePathD({-0.5, 0.8, 0, 1, 5, 1, 10, 1, 10.5, 0.8});
    EXPECT_EQ(helper.TrimArcsByProjection(side, MakePathD({3, 3}), 2), side);
    // A zero-length segment at the end a side finishes at trims nothing there.
    const PathD trimmed = helper.TrimArcsByProjection(side, MakePathD({0, 0, 0, 0, 10, 0}), 2);
    EXPECT_EQ(trimmed, side);
    const PathD capped = MakePathD({-0.9, 0.4, -0.5, 0.8, 0, 1, 5, 1, 10, 1, 10.5, 0.8, 10.9, 0.4});
    EXPECT_EQ(helper.TrimArcsByProjection(capped, line, 2),
              MakePathD({-0.5, 0.8, 0, 1, 5, 1, 10, 1, 10.5, 0.8}));
}
