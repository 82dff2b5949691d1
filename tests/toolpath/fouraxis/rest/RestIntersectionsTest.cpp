// The middle tool's cutting moves cut against the rest polygons of their
// slices: where the polygons come from, the area filter, the clipping of one
// move, levels, exclusion by unsafe poses and the six-decimal values.

#include "tests/toolpath/fouraxis/rest/RestSliceFixtures.h"
#include "toolpath/fouraxis/rest/ClipSegmentToPolygons.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceRest.h"
#include "toolpath/fouraxis/rest/SixDecimals.h"
#include "toolpath/fouraxis/roughing/RestRegions.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace {

namespace rt = brenwick::test::rest;
using Path4d::MiddleToolThreeSliceRest;
using Path4d::PoseMotion;
using Path4d::RestPolygonsByLayer;
using Path4d::ThreeSliceSelection;
using Path4d::ToolpathKind;
using Path4d::ToolPose;

// Slice 2 selected and retained, its finishing path a closed loop round the
// block [10, 14] x [-2, 2] beside the axis.
ThreeSliceSelection blockSelection()
{
    ThreeSliceSelection s;
    s.SliceLayers = {2};
    s.Result.Layers.push_back(rt::sliceLayer(2, 0.0f, {}));
    s.Result.Poses = rt::finishingLoop(2, rt::boxOutline(10, -2, 14, 2), 0.0f);
    return s;
}

TEST(RestIntersections, RestPolygonsFromTheMapOrFromTheFinishingLoops)
{
    const ThreeSliceSelection s = blockSelection();
    // No map, or a map without the slice: the wedge between the axis and
    // the block, derived from the closed finishing loop.
    const RestPolygonsByLayer other{{5, {rt::boxPath(0, 0, 1, 1)}}};
    for (const RestPolygonsByLayer* map :
         {static_cast<const RestPolygonsByLayer*>(nullptr), &other}) {
        const auto out = MiddleToolThreeSliceRest::BuildIntersections(s, 0.5f, map);
        EXPECT_EQ(out.RestPolygonCount, std::vector<std::uint64_t>{1});
        EXPECT_EQ(out.KeptPolygonCount, std::vector<std::uint64_t>{1});
        // The loop's own cuts run along the wedge's edge: every piece lies
        // on it and belongs to it.
        EXPECT_GT(out.SegmentCount[0], 0u);
        EXPECT_EQ(out.MinimumPolygonArea, 0.05f);
        EXPECT_TRUE(out.DexelZIndex.empty());
    }
    const auto wedge = Path4d::RadialEnvelopeRest(Path4d::SliceCuttingRegion(s.Result.Poses, 2));
    ASSERT_EQ(wedge.size(), 1u);
    EXPECT_NEAR(std::fabs(Clipper2Lib::Area(wedge[0])), 20.0, 1e-3);

    // An entry that exists but is empty: no polygons at all.
    const RestPolygonsByLayer empty{{2, {}}};
    const auto none = MiddleToolThreeSliceRest::BuildIntersections(s, 0.5f, &empty);
    EXPECT_EQ(none.RestPolygonCount, std::vector<std::uint64_t>{0});
    EXPECT_TRUE(none.Segments.empty());

    // A run that does not return to its start, or a slice without a
    // retained layer, gives no region.
    ThreeSliceSelection open = s;
    open.Result.Poses.pop_back();
    EXPECT_TRUE(Path4d::SliceCuttingRegion(open.Result.Poses, 2).empty());
    EXPECT_EQ(MiddleToolThreeSliceRest::BuildIntersections(open, 0.5f, nullptr).RestPolygonCount,
              std::vector<std::uint64_t>{0});
    ThreeSliceSelection unretained = s;
    unretained.Result.Layers.clear();
    EXPECT_EQ(
        MiddleToolThreeSliceRest::BuildIntersections(unretained, 0.5f, nullptr).RestPolygonCount,
        std::vector<std::uint64_t>{0});
    // Round about the axis, there is no rest.
    EXPECT_TRUE(Path4d::RadialEnvelopeRest({rt::boxPath(-5, -5, 5, 5)}).empty());

    const auto nothing =
        MiddleToolThreeSliceRest::BuildIntersections(ThreeSliceSelection(), 0.5f, nullptr);
    EXPECT_TRUE(nothing.RestPolygonCount.empty());
    EXPECT_TRUE(nothing.Segments.empty());
    EXPECT_EQ(nothing.ExcludedPolygonCount, 0u);
    EXPECT_EQ(nothing.MinimumPolygonArea, 0.05f);
}

TEST(RestIntersections, ClippingOneMove)
{
    struct Case
    {
        const char* name;
        glm::vec3 a, b;
        Clipper2Lib::PathsD polygons;
        std::vector<std::pair<float, float>> pieces;
        std::vector<int> polygonIds;
    };
    const Case cases[] = {
        {"across a square",
         {-1, 0.5f, 0},
         {2, 0.5f, 0},
         {rt::boxPath(0, 0, 1, 1)},
         {{1 / 3.0f, 2 / 3.0f}},
         {0}},
        {"touching a corner from outside",
         {-1, 1, 0},
         {1, -1, 0},
         {rt::boxPath(0, 0, 1, 1)},
         {},
         {}},
        {"along the top, 0.0005 above",
         {0.2f, 1.0005f, 0},
         {0.8f, 1.0005f, 0},
         {rt::boxPath(0, 0, 1, 1)},
         {{0, 1}},
         {0}},
        {"along the top, 0.002 above",
         {0.2f, 1.002f, 0},
         {0.8f, 1.002f, 0},
         {rt::boxPath(0, 0, 1, 1)},
         {},
         {}},
        {"through a hole: even inside it",
         {0.5f, 2, 0},
         {3.5f, 2, 0},
         {rt::boxPath(0, 0, 4, 4), rt::boxPath(1, 1, 3, 3)},
         {{0, 1 / 6.0f}, {5 / 6.0f, 1}},
         {0, 0}},
        {"a crossing closer than 1e-6 to the end splits nothing",
         {0.5f, 0.5f, 0},
         {1.0000001f, 0.5f, 0},
         {rt::boxPath(0, 0, 1, 1)},
         {{0, 1}},
         {0}},
        {"the second of two squares",
         {4, 0.5f, 0},
         {6, 0.5f, 0},
         {rt::boxPath(0, 0, 1, 1), rt::boxPath(5, 0, 7, 1)},
         {{0.5f, 1}},
         {1}},
        {"no polygons", {0, 0, 0}, {1, 0, 0}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = Path4d::ClipSegmentToPolygons(c.a, c.b, c.polygons);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(pieces[i].StartParameter, c.pieces[i].first, 1e-6f);
            EXPECT_NEAR(pieces[i].EndParameter, c.pieces[i].second, 1e-6f);
            EXPECT_EQ(pieces[i].PolygonIndex, c.polygonIds[i]);
            const glm::vec3 start = c.a + pieces[i].StartParameter * (c.b - c.a);
            EXPECT_NEAR(pieces[i].Start.x, start.x, 1e-5f);
        }
    }
}

// Slice 2 with two rest squares A = [0, 2] x [0, 2] and B = [5, 7] x [0, 2],
// a tiny square of 0.04 mm^2 listed first, the finishing path across both
// along y = 1, loop 1 across A along y = 0.5 and loop 2 across both along
// y = 1.5.
struct TwoSquares
{
    ThreeSliceSelection s;
    RestPolygonsByLayer map{
        {2, {rt::boxPath(3, 0, 3.2, 0.2), rt::boxPath(0, 0, 2, 2), rt::boxPath(5, 0, 7, 2)}}};

    TwoSquares()
    {
        s.SliceLayers = {2};
        s.Result.Layers.push_back(rt::sliceLayer(2, 0.0f, {}));
        s.Result.Poses = {rt::pose(2, {-1, 1, 0}), rt::pose(2, {8, 1, 0})};
        s.RotaryOffsets = {offset({-1, 0.5f, 0}, 1), offset({3, 0.5f, 0}, 1),
                           offset({-1, 1.5f, 0}, 2), offset({8, 1.5f, 0}, 2)};
    }
    static ToolPose offset(glm::vec3 at, int loop)
    {
        return rt::pose(2, at, {0, -1, 0}, PoseMotion::Cut, ToolpathKind::Roughing, loop);
    }
    Path4d::ThreeSliceRestIntersections build() const
    {
        return MiddleToolThreeSliceRest::BuildIntersections(s, 0.5f, &map);
    }
};

TEST(RestIntersections, LevelsFilterAndRunningNumbers)
{
    TwoSquares f;
    const auto out = f.build();
    EXPECT_EQ(out.RestPolygonCount, std::vector<std::uint64_t>{3});
    EXPECT_EQ(out.KeptPolygonCount, std::vector<std::uint64_t>{2});
    // Level 0 crosses A and B, loop 1 (level 1) crosses A; loop 2, the
    // highest, is level 0 of the offsets and takes no part.
    ASSERT_EQ(out.Segments.size(), 3u);
    const int polygons[] = {0, 1, 0};
    const int levels[] = {0, 0, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out.Segments[i].SliceLayer, 2);
        EXPECT_EQ(out.Segments[i].PolygonId, polygons[i]);
        EXPECT_EQ(out.Segments[i].OffsetLevel, levels[i]);
        EXPECT_EQ(out.Segments[i].SegmentId, i);
    }
    EXPECT_EQ(out.Segments[0].Start, glm::dvec3(0, 1, 0));
    EXPECT_EQ(out.Segments[0].End, glm::dvec3(2, 1, 0));
    EXPECT_EQ(out.Segments[2].End, glm::dvec3(2, 0.5, 0));
    EXPECT_EQ(out.SegmentCount, std::vector<std::uint64_t>{3});

    // With OffsetsOnly loop 2 is level 1 and loop 1 level 2.
    f.s.OffsetsOnly = true;
    const auto only = f.build();
    ASSERT_EQ(only.Segments.size(), 5u);
    EXPECT_EQ(only.Segments[2].OffsetLevel, 1);
    EXPECT_EQ(only.Segments[2].Start.y, 1.5);
    EXPECT_EQ(only.Segments[4].OffsetLevel, 2);

    // A transfer splits the chain: loop 1 no longer cuts.
    f.s.RotaryOffsets[1].Motion = PoseMotion::Transfer;
    EXPECT_EQ(f.build().Segments.size(), 4u);
}

TEST(RestIntersections, AMoveToAnUnsafePoseExcludesThePolygonsItCrosses)
{
    TwoSquares f;
    f.s.OffsetsOnly = true;
    // Loop 1's far end (position 1 of the offsets) stayed unsafe; a level-0
    // record of the finishing path is ignored.
    Path4d::OffsetSafetyRecord unsafe;
    unsafe.Index = 1;
    unsafe.OffsetLevel = 2;
    f.s.OffsetSafety.push_back(unsafe);
    Path4d::OffsetSafetyRecord base;
    base.Index = 0;
    base.OffsetLevel = 0;
    f.s.OffsetSafety.push_back(base);
    const auto out = f.build();
    EXPECT_EQ(out.ExcludedPolygonCount, 1u);
    // Every piece in A goes, the finishing path's too; B's stay.
    EXPECT_EQ(out.ExcludedSegmentCount, 3u);
    ASSERT_EQ(out.Segments.size(), 2u);
    for (const auto& segment : out.Segments)
        EXPECT_EQ(segment.PolygonId, 1);
    EXPECT_EQ(out.Segments[0].SegmentId, 0u);
    EXPECT_EQ(out.Segments[1].SegmentId, 1u);
}

TEST(RestIntersections, ValuesAreTheirSixDecimalText)
{
    struct Case
    {
        double value, rounded;
    };
    const Case cases[] = {{1.0000004, 1.0},
                          {0.1234567, 0.123457},
                          {-4e-7, -0.0},
                          {2.5e-7, 0.0},
                          {123456.7, 123456.7}};
    for (const Case& c : cases) {
        const double r = Path4d::RoundToSixDecimals(c.value);
        EXPECT_EQ(r, c.rounded) << c.value;
        EXPECT_EQ(std::signbit(r), std::signbit(c.rounded)) << c.value;
    }
    // A move with y and z off the six-decimal grid, directions turning
    // from +X to -X: every stored value prints and reads back unchanged, and
    // where the directions cancel (t = 0.5) the end pose's is taken.
    ThreeSliceSelection s;
    s.SliceLayers = {2};
    s.Result.Layers.push_back(rt::sliceLayer(2, 0.1f, {}));
    s.Result.Poses = {rt::pose(2, {0, 0.3333333f, 0.1f}, {1, 0, 0}),
                      rt::pose(2, {4, 0.3333333f, 0.1f}, {-1, 0, 0})};
    const RestPolygonsByLayer map{{2, {rt::boxPath(1, 0, 2, 1)}}};
    const auto out = MiddleToolThreeSliceRest::BuildIntersections(s, 0.5f, &map);
    ASSERT_EQ(out.Segments.size(), 1u);
    const auto& segment = out.Segments[0];
    for (const double v : {segment.Start.x, segment.Start.y, segment.Start.z, segment.End.x,
                           segment.End.y, segment.StartDirection.x, segment.EndDirection.x}) {
        const std::string text = fmt::format("{:.6f}", v);
        double back = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, v) << text;
    }
    EXPECT_EQ(segment.Start.y, 0.333333);
    EXPECT_EQ(segment.Start.z, 0.1);
    EXPECT_EQ(segment.StartDirection, glm::dvec3(1, 0, 0));
    EXPECT_EQ(segment.EndDirection, glm::dvec3(-1, 0, 0));
}

} // namespace
