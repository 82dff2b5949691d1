// Medial polylines joined into machining chains: joins, junctions, closed
// loops, direction, cutting order and the option errors.
#include "toolpath/special/vcarve/ToolPathPlanner.h"

#include <gtest/gtest.h>

#include <stdexcept>

using segment_voronoi::MedialPoint;
using segment_voronoi::MedialPolyline;
using Chains = std::vector<ToolPathPlanner::MachiningChain>;

namespace {

MedialPolyline line(std::initializer_list<MedialPoint> pts)
{
    return MedialPolyline(pts);
}

Chains build(const std::vector<MedialPolyline>& lines, ToolPathPlanner::Options o = {})
{
    return ToolPathPlanner::buildMachiningChains(lines, o);
}

} // namespace

TEST(MachiningChains, OptionErrorsInTheirOrder)
{
    struct Case
    {
        const char* name;
        double merge;
        double ordering;
        const char* message; // nullptr: accepted
    };
    const char* merge = "node_merge_tolerance must be positive";
    const char* ordering = "ordering_distance_tolerance must be finite and non-negative";
    const Case cases[] = {
        {"merge 0", 0, 5, merge},
        {"merge -1", -1, 5, merge},
        {"merge nan", std::nan(""), 5, merge},
        {"merge 0 and ordering -1", 0, -1, merge},
        {"ordering -1", 0.08, -1, ordering},
        {"ordering inf", 0.08, HUGE_VAL, ordering},
        {"ordering nan", 0.08, std::nan(""), ordering},
        {"ordering 0", 0.08, 0, nullptr},
    };
    for (const Case& c : cases) {
        ToolPathPlanner::Options o;
        o.node_merge_tolerance = c.merge;
        o.ordering_distance_tolerance = c.ordering;
        if (c.message == nullptr) {
            EXPECT_TRUE(build({}, o).empty()) << c.name;
            continue;
        }
        try {
            build({}, o);
            ADD_FAILURE() << c.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

TEST(MachiningChains, JoinedSplitAndClosed)
{
    // A one-point polyline contributes nothing.
    EXPECT_TRUE(build({line({{1, 1, 0}})}).empty());

    // Ends within the merge tolerance join; the second's first point goes.
    const Chains joined =
        build({line({{0, 0, 0}, {1, 0, 0.5}, {2, 0, 1}}), line({{2.05, 0, 1}, {3, 0, 1.5}})});
    ASSERT_EQ(joined.size(), 1u);
    ASSERT_EQ(joined[0].points.size(), 4u);
    EXPECT_DOUBLE_EQ(joined[0].points[2].x, 2);
    EXPECT_DOUBLE_EQ(joined[0].points[3].x, 3);
    EXPECT_FALSE(joined[0].closed);

    // Three polylines meeting at one node stay three chains.
    const Chains star = build({line({{0, 0, 1}, {5, 0, 0}}), line({{0, 0, 1}, {0, 5, 0}}),
                               line({{0, 0, 1}, {-5, -5, 0}})});
    EXPECT_EQ(star.size(), 3u);
    for (const auto& c : star)
        EXPECT_EQ(c.points.size(), 2u);

    const Chains loop = build({line({{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 0, 1}})});
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_TRUE(loop[0].closed);

    const Chains almost = build({line({{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0.01, 0, 1}})});
    ASSERT_EQ(almost.size(), 1u);
    EXPECT_FALSE(almost[0].closed);
}

TEST(MachiningChains, OpenChainsStartAtTheirNarrowEnd)
{
    struct Case
    {
        double firstRadius;
        bool reversed;
    };
    for (const Case c : {Case{1.0, true}, Case{0.51, false}}) {
        // A chain far to the left is placed first; the chain under test is
        // then taken as it stands.
        const Chains chains =
            build({line({{-100, 0, 0}, {-90, 0, 0}}), line({{0, 0, c.firstRadius}, {10, 0, 0.5}})});
        ASSERT_EQ(chains.size(), 2u);
        const auto& pts = chains[1].points;
        EXPECT_EQ(pts.front().radius == 0.5, c.reversed) << c.firstRadius;
        EXPECT_EQ(pts.front().x == 10, c.reversed) << c.firstRadius;
    }
}

TEST(MachiningChains, CuttingOrder)
{
    // Two chains that do not touch: the first starts at the smallest end
    // point, the second is taken by its smallest first point, unreversed.
    const Chains apart = build({line({{10, 0, 0}, {20, 0, 0}}), line({{5, 5, 0}, {0, 5, 0}})});
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_DOUBLE_EQ(apart[0].points.front().x, 0);
    EXPECT_DOUBLE_EQ(apart[0].points.back().x, 5);
    EXPECT_DOUBLE_EQ(apart[1].points.front().x, 10);

    // After the chain ending at (0, 0) two candidates start 0.05 and 0.07
    // away: within the ordering tolerance the smaller first point wins
    // although it is farther; with no tolerance the nearer one does.
    const std::vector<MedialPolyline> junction = {line({{-5, 1, 0}, {0, 0, 0}}),
                                                  line({{0.05, 0, 0}, {3, 0, 0}}),
                                                  line({{-0.07, 0, 0}, {-0.07, -3, 0}})};
    const Chains tie = build(junction);
    ASSERT_EQ(tie.size(), 3u);
    EXPECT_DOUBLE_EQ(tie[0].points.front().x, -5);
    EXPECT_DOUBLE_EQ(tie[1].points.front().x, -0.07);
    ToolPathPlanner::Options strict;
    strict.ordering_distance_tolerance = 0;
    const Chains nearest = build(junction, strict);
    ASSERT_EQ(nearest.size(), 3u);
    EXPECT_DOUBLE_EQ(nearest[1].points.front().x, 0.05);
}

TEST(MachiningChains, ComponentsInInputOrder)
{
    const Chains chains = build({line({{50, 50, 0}, {60, 50, 0}}), line({{0, 0, 0}, {1, 0, 0}}),
                                 line({{1, 0, 0}, {1, 1, 0}}), line({{1, 0, 0}, {2, 0, 0}})});
    ASSERT_EQ(chains.size(), 4u);
    for (const auto& c : chains)
        EXPECT_EQ(c.component, c.points.front().x >= 50 ? 0u : 1u);
}
