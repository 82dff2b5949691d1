// The last cylinder map's ray distances are given again only for the very
// triangles and ray layout they were cast from.

#include "toolpath/heightmap/rotary/RayCastMemo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Triangles = std::vector<bvh::Triangle<float>>;

Triangles twoTriangles(float corner)
{
    using V = bvh::Vector<float, 3>;
    return {bvh::Triangle<float>(V(0.0f, 0.0f, 0.0f), V(1.0f, 0.0f, 0.0f), V(0.0f, 1.0f, corner)),
            bvh::Triangle<float>(V(1.0f, 0.0f, 0.0f), V(1.0f, 1.0f, 0.0f), V(0.0f, 1.0f, 0.0f))};
}

// After a cast is kept, a table of asks: the same again is given, and
// any change since (one corner moved by the least step a float takes,
// one more triangle, one layout number, a layout of another length) is
// not; what was kept last is what is given.
TEST(CylinderRayMemo, OnlyTheSameTrianglesAndLayoutAreGivenAgain)
{
    const Triangles part = twoTriangles(0.0f);
    const std::vector<double> layout{360.0, 40.0, 12.5, -3.0, 0.05, 0.0, 1.5};
    const std::vector<float> kept{1.0f, -1.0f, 2.5f};

    Triangles moved = twoTriangles(std::nextafter(0.0f, 1.0f));
    Triangles more = part;
    more.push_back(part.front());
    std::vector<double> otherPitch = layout;
    otherPitch[4] = 0.050000001;
    std::vector<double> shorter(layout.begin(), layout.end() - 1);

    struct Ask
    {
        const char* change;
        const Triangles& triangles;
        const std::vector<double>& layout;
        bool given;
    };
    const Ask asks[] = {
        {"the same again", part, layout, true},     {"one corner moved", moved, layout, false},
        {"one more triangle", more, layout, false}, {"another pitch", part, otherPitch, false},
        {"a shorter layout", part, shorter, false}, {"the same once more", part, layout, true},
    };
    fbvh::RayCastMemo memo;
    std::vector<float> distances;
    EXPECT_FALSE(memo.recall(part, layout, distances)) << "nothing kept yet";
    memo.keep(part, layout, kept);
    for (const Ask& ask : asks) {
        distances.clear();
        EXPECT_EQ(memo.recall(ask.triangles, ask.layout, distances), ask.given) << ask.change;
        if (ask.given) {
            EXPECT_EQ(distances, kept) << ask.change;
        }
    }

    // A new cast replaces the old one.
    const std::vector<float> movedDistances{4.0f};
    memo.keep(moved, layout, movedDistances);
    EXPECT_FALSE(memo.recall(part, layout, distances));
    ASSERT_TRUE(memo.recall(moved, layout, distances));
    EXPECT_EQ(distances, movedDistances);
}

} // namespace
