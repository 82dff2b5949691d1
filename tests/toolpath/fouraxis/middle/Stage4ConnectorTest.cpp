// The stage-4 connector on passes made in code: settings and empty input,
// pass grouping, the links inside a layer and between layers, the variant-0
// tool, the region order round the axis, the pass filter, and equal results
// at 1 and 4 threads. Passes lie about 10 mm from the rotary axis with the
// tool pointing outwards; a small block far below them keeps the own
// triangle hierarchy from being empty.

#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/middle/MiddleToolStage4Connector.h"
#include "toolpath/fouraxis/middle/Stage4Messages.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using namespace Path4d;
namespace shapes = brenwick::test::fouraxis;

// The tests feed hand-made segments, a small mesh and a tool to the connector's Build and read
// back the list of motions and the counters of the result. Build refuses bad settings or tools,
// groups segments into passes, drops those that collide, orders the rest by region, layer and
// offset, and joins them by direct links or by retracts to a safety cylinder. Most tests vary one
// property of the segments, such as layer, offset, angle or gap, and expect a definite sequence of
// motion names. The last one runs a larger input at two thread counts and compares the two
// results.
constexpr double kDegree = Math::kPi / 180.0;

// Tip and shank are both 2 mm for every kind, so the tool radius is 1 mm throughout and the tests
// differ in kind and variant alone.
ToolGeometry connectorTool(int kind, int variant)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.variant = variant;
    tool.tipDiameter = 2.0;
    tool.shankDiameter = 2.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 10.0;
    return tool;
}

// The block ends at z = -100 while the passes lie at z = 0 and above, so it cannot affect a link
// or a pass. The vertex list repeats the three corners of each triangle in order, without sharing
// any.
FourAxisContours::TriangleMesh farBlock()
{
    FourAxisContours::TriangleMesh mesh;
    mesh.triangles = shapes::boxTriangles({-1, -1, -101}, {1, 1, -100});
    for (const ToolCollision::MeshSlicerTriangle& t : mesh.triangles)
        mesh.vertices.insert(mesh.vertices.end(), {t.v0, t.v1, t.v2});
    return mesh;
}

// A pass of one segment at angle `degrees` about the axis, 10 mm out, along z.
Stage4RegionSegment segmentAt(std::int32_t region, std::int32_t pass, std::int32_t layer,
                              std::int32_t offset, double degrees, double z0, double z1,
                              std::int32_t polygon = 0)
{
    // The direction is a unit vector pointing straight away from the axis, and the position is the
    // same vector times 10. At 90 degrees the pass lies at (0, 10) with the tool along +y.
    const glm::dvec3 d(std::cos(degrees * kDegree), std::sin(degrees * kDegree), 0.0);
    Stage4RegionSegment s;
    s.MachiningRegionId = region;
    s.PassId = pass;
    s.SliceLayer = layer;
    s.PolygonId = polygon;
    s.OffsetLevel = offset;
    s.Start = glm::dvec3(10.0 * d.x, 10.0 * d.y, z0);
    s.End = glm::dvec3(10.0 * d.x, 10.0 * d.y, z1);
    s.Direction = d;
    return s;
}

std::vector<std::string> motionsOf(const Stage4ConnectionResult& r)
{
    std::vector<std::string> out;
    for (const Stage4ConnectedSegment& s : r.segments)
        out.push_back(s.motion);
    return out;
}

bool contains(const std::vector<std::string>& motions, const std::string& motion)
{
    return std::find(motions.begin(), motions.end(), motion) != motions.end();
}

// Each bad setting is tried with an otherwise valid pass, mesh and tool, so nothing else can cause
// the refusal. Bad settings and a bad tool raise invalid_argument, while an empty list of passes
// raises runtime_error; neither type derives from the other, so the catch clauses tell them apart.
TEST(Stage4Connector, SettingsAndEmptyInputAreRefused)
{
    const FourAxisContours::TriangleMesh mesh = farBlock();
    const ToolGeometry tool = connectorTool(1, 1);
    struct Case
    {
        Stage4ConnectionSettings settings;
        const char* message;
    };
    // Starts from the default settings and changes just the fields under test, so the others stay
    // in range.
    const auto with = [](auto change) {
        Stage4ConnectionSettings s;
        change(s);
        return s;
    };
    // NAN compares false with everything, so a range check written as "too small or too large"
    // would let it through; the case makes sure it is refused. INFINITY likewise must not pass as
    // a very long link length.
    const std::vector<Case> cases{
        {with([](auto& s) { s.sameDirectionToleranceDeg = 0.5; }),
         Stage4Messages::SameDirectionTolerance},
        {with([](auto& s) { s.sameDirectionToleranceDeg = NAN; }),
         Stage4Messages::SameDirectionTolerance},
        {with([](auto& s) { s.safetyMargin = 0.0; }), Stage4Messages::SafetyMargin},
        {with([](auto& s) { s.sweepStep = 0.051; }), Stage4Messages::SweepStep},
        {with([](auto& s) { s.sweepStep = 0.0; }), Stage4Messages::SweepStep},
        {with([](auto& s) { s.maxDirectLinkLength = INFINITY; }),
         Stage4Messages::MaxDirectLinkLength},
        // The first field out of range is reported.
        {with([](auto& s) {
             s.safetyMargin = -1.0;
             s.sweepStep = 1.0;
         }),
         Stage4Messages::SafetyMargin},
    };
    for (const Case& c : cases) {
        try {
            MiddleToolStage4Connector::Build({segmentAt(0, 0, 0, 0, 0, 0, 1)}, mesh, tool,
                                             c.settings);
            // Without this line a call that throws nothing would let the case pass unnoticed.
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    try {
        MiddleToolStage4Connector::Build({}, mesh, tool, {});
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), Stage4Messages::NoPasses);
    }
    ToolGeometry broken = tool;
    // The tip is now 3 mm on a 2 mm shank, which this kind of tool does not accept.
    broken.tipDiameter = 3.0;
    EXPECT_THROW(
        MiddleToolStage4Connector::Build({segmentAt(0, 0, 0, 0, 0, 0, 1)}, mesh, broken, {}),
        std::invalid_argument);
}

TEST(Stage4Connector, OneSegmentIsApproachedCutAndRetracted)
{
    const Stage4ConnectionResult r = MiddleToolStage4Connector::Build(
        {segmentAt(3, 7, 2, 0, 90, 0, 1)}, farBlock(), connectorTool(1, 1), {});
    ASSERT_EQ(motionsOf(r),
              (std::vector<std::string>{"safe_approach", "cut", "safe_final_retract"}));
    EXPECT_TRUE(r.valid);
    // Shank radius, the reach of the passes (10 mm) and the margin.
    EXPECT_NEAR(r.safetyCylinderRadius, 1.0 + 10.0 + 1.0, 1e-6);
    // The pass lies at 90 degrees, so the approach begins on the safety cylinder at y = 12 and
    // runs inwards along the tool.
    EXPECT_NEAR(r.segments[0].start.y, 12.0, 1e-6);
    // In at the feed (it may meet stock the roughing left), out rapid.
    EXPECT_FALSE(r.segments[0].rapid);
    EXPECT_TRUE(r.segments[2].rapid);
    // The end points are compared exactly: the approach and the retract must reuse the cut's own
    // points, not recomputed ones.
    EXPECT_EQ(r.segments[0].end, r.segments[1].start);
    EXPECT_EQ(r.segments[1].end, r.segments[2].start);
    // The approach and the retract carry the ids of the pass they serve, not just the cut.
    for (const Stage4ConnectedSegment& s : r.segments) {
        EXPECT_EQ(s.machiningRegionId, 3);
        EXPECT_EQ(s.passId, 7);
        EXPECT_EQ(s.sliceLayer, 2);
        EXPECT_EQ(s.directionGroupId, 0);
    }
    // The final retract counts in the total, but it connects no two passes, so the number of
    // retract connections stays zero.
    EXPECT_EQ(r.totalRetracts, 1u);
    EXPECT_EQ(r.retractConnections, 0u);
    EXPECT_EQ(r.regionCount, 1u);
    EXPECT_EQ(r.passesChecked, 1u);
    EXPECT_EQ(r.segmentsChecked, 1u);
}

TEST(Stage4Connector, SegmentsOfOnePassIdFormOnePassWithTheFirstSegmentsIds)
{
    // This segment has the pass id of the first one but claims layer 9 and offset 4. Both claims
    // are ignored: the pass keeps layer 3, and one layer is counted, not two.
    Stage4RegionSegment second = segmentAt(1, 5, 9, 4, 0, 1, 2);
    const Stage4ConnectionResult r = MiddleToolStage4Connector::Build(
        {segmentAt(1, 5, 3, 0, 0, 0, 1), second}, farBlock(), connectorTool(1, 1), {});
    ASSERT_EQ(motionsOf(r),
              (std::vector<std::string>{"safe_approach", "cut", "cut", "safe_final_retract"}));
    for (const Stage4ConnectedSegment& s : r.segments)
        EXPECT_EQ(s.sliceLayer, 3);
    EXPECT_EQ(r.regionLayerCount, 1u);
}

TEST(Stage4Connector, PassesOfOneLayerAreJoinedOutsideIn)
{
    // Offsets 1 and 2 given inside out; the outer one (2) is cut first.
    const std::vector<Stage4RegionSegment> zigzag{segmentAt(0, 1, 0, 1, 0, 1.5, 2.5),
                                                  segmentAt(0, 0, 0, 2, 0, 0, 1)};
    const Stage4ConnectionResult r =
        MiddleToolStage4Connector::Build(zigzag, farBlock(), connectorTool(1, 1), {});
    // The first cut ends at z = 1 and the next starts at 1.5, so a short link motion of 0.5 mm is
    // put between them.
    ASSERT_EQ(motionsOf(r), (std::vector<std::string>{"safe_approach", "cut", "zigzag_connect",
                                                      "cut", "safe_final_retract"}));
    EXPECT_EQ(r.segments[1].passId, 0);
    EXPECT_EQ(r.segments[3].passId, 1);
    EXPECT_EQ(r.sameLayerLinks, 1u);
    EXPECT_EQ(r.sameLayerRetracts, 0u);

    // Passes meeting end to start are joined by no motion at all.
    const Stage4ConnectionResult touching = MiddleToolStage4Connector::Build(
        {segmentAt(0, 0, 0, 2, 0, 0, 1), segmentAt(0, 1, 0, 1, 0, 1, 2)}, farBlock(),
        connectorTool(1, 1), {});
    EXPECT_EQ(motionsOf(touching),
              (std::vector<std::string>{"safe_approach", "cut", "cut", "safe_final_retract"}));
    // The join still counts as a link although it adds no motion, so this counter can exceed the
    // number of link motions in the list.
    EXPECT_EQ(touching.sameLayerLinks, 1u);

    // Equal offsets in one layer cannot follow each other; nor can two polygons.
    for (const auto& input :
         {std::vector<Stage4RegionSegment>{segmentAt(0, 0, 0, 1, 0, 0, 1),
                                           segmentAt(0, 1, 0, 1, 0, 1.5, 2.5)},
          std::vector<Stage4RegionSegment>{segmentAt(0, 0, 0, 2, 0, 0, 1),
                                           segmentAt(0, 1, 0, 1, 0, 1.5, 2.5, 1)}}) {
        // In the first input both passes have offset 1. In the second the offsets 2 and 1 would be
        // fine, but the passes belong to polygons 0 and 1. Both are refused with the same message.
        try {
            MiddleToolStage4Connector::Build(input, farBlock(), connectorTool(1, 1), {});
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), Stage4Messages::RepeatedLayerPaths);
        }
    }
}

TEST(Stage4Connector, LayerLinksGoDirectOnlyBetweenNeighbouringLayers)
{
    // 3 mm apart: beyond the direct-link length, but the sweep is clear.
    const Stage4ConnectionResult adjacent = MiddleToolStage4Connector::Build(
        {segmentAt(0, 0, 1, 0, 0, 0, 1), segmentAt(0, 1, 2, 0, 0, 4, 5)}, farBlock(),
        connectorTool(1, 1), {});
    EXPECT_EQ(motionsOf(adjacent),
              (std::vector<std::string>{"safe_approach", "cut", "direct_layer_connect", "cut",
                                        "safe_final_retract"}));
    EXPECT_EQ(adjacent.layerLinks, 1u);
    EXPECT_EQ(adjacent.directLayerLinks, 1u);
    // The attempt refused for its length is counted as a failure, even though the link is then
    // made directly after all.
    EXPECT_GE(adjacent.directLinkFailures, 1u);
    // The link runs exactly from the end of the first cut to the start of the second, at constant
    // distance from the axis.
    EXPECT_EQ(adjacent.segments[2].start, glm::dvec3(10, 0, 1));
    EXPECT_EQ(adjacent.segments[2].end, glm::dvec3(10, 0, 4));

    // Layers 2 and 4, close together: never joined directly.
    const Stage4ConnectionResult gap = MiddleToolStage4Connector::Build(
        {segmentAt(0, 0, 2, 0, 0, 0, 1), segmentAt(0, 1, 4, 0, 0, 1.5, 2.5)}, farBlock(),
        connectorTool(1, 1), {});
    // The gap is just 0.5 mm, so length cannot be the reason for the retract: layer 3 is missing
    // between the two, and that alone rules out a direct link.
    const std::vector<std::string> motions = motionsOf(gap);
    EXPECT_TRUE(contains(motions, "safe_retract"));
    EXPECT_FALSE(contains(motions, "direct_layer_connect"));
    EXPECT_EQ(gap.layerRetracts, 1u);
    EXPECT_EQ(gap.retractConnections, 1u);
    // The total is the one retract between the layers plus the final one.
    EXPECT_EQ(gap.totalRetracts, 2u);
}

TEST(Stage4Connector, AVariantZeroToolSkipsTheFilterAndTheLengthLimit)
{
    // Both passes are in one layer, 3 mm apart. With variant 0 they are still joined directly;
    // with variant 1 the same input exceeds the length limit and retracts. Unlike neighbouring
    // layers, passes within one layer get no second attempt at a longer direct link.
    const std::vector<Stage4RegionSegment> apart{segmentAt(0, 0, 0, 2, 0, 0, 1),
                                                 segmentAt(0, 1, 0, 1, 0, 4, 5)};
    const Stage4ConnectionResult plain =
        MiddleToolStage4Connector::Build(apart, farBlock(), connectorTool(1, 0), {});
    EXPECT_EQ(plain.passesChecked, 0u);
    // The time is exactly zero, not merely small, because the filter does not run at all.
    EXPECT_EQ(plain.passFilterSeconds, 0.0);
    EXPECT_TRUE(contains(motionsOf(plain), "zigzag_connect"));
    EXPECT_EQ(plain.directLinkFailures, 0u);

    const Stage4ConnectionResult normal =
        MiddleToolStage4Connector::Build(apart, farBlock(), connectorTool(1, 1), {});
    EXPECT_EQ(normal.passesChecked, 2u);
    EXPECT_FALSE(contains(motionsOf(normal), "zigzag_connect"));
    EXPECT_EQ(normal.sameLayerRetracts, 1u);
}

TEST(Stage4Connector, RegionsRunFromTheLargestGapInDirectionGroups)
{
    // The gaps between the angles 10, 20 and 200 are 10, 180 and, across zero, 170 degrees. The
    // largest lies between 20 and 200, so the order begins behind it at 200 and continues with 10
    // and 20.
    const Stage4ConnectionResult r = MiddleToolStage4Connector::Build(
        {segmentAt(1, 0, 0, 0, 10, 0, 1), segmentAt(2, 1, 0, 0, 20, 0, 1),
         segmentAt(3, 2, 0, 0, 200, 0, 1)},
        farBlock(), connectorTool(1, 1), {});
    std::vector<std::pair<int, int>> cuts; // region, group
    for (const Stage4ConnectedSegment& s : r.segments)
        if (s.motion == "cut")
            cuts.emplace_back(s.machiningRegionId, s.directionGroupId);
    // Region 3 forms a group of its own, while regions 1 and 2 are 10 degrees apart and share the
    // next one. Groups are numbered in the order they are cut, starting at 0.
    EXPECT_EQ(cuts, (std::vector<std::pair<int, int>>{{3, 0}, {1, 1}, {2, 1}}));
    EXPECT_EQ(r.directionGroupCount, 2u);
    EXPECT_EQ(r.regionCount, 3u);
    // Regions 1 and 2 share a group, yet the tool retracts between them as well, so three regions
    // need two connecting retracts.
    EXPECT_EQ(r.retractConnections, 2u);

    // Equal angles: by region id.
    const Stage4ConnectionResult equal = MiddleToolStage4Connector::Build(
        {segmentAt(8, 0, 0, 0, 45, 0, 1), segmentAt(4, 1, 0, 0, 45, 3, 4)}, farBlock(),
        connectorTool(1, 1), {});
    // Segment 0 is the approach, so segment 1 is the first cut. Region 4 comes first although it
    // was given second.
    EXPECT_EQ(equal.segments[1].machiningRegionId, 4);
}

TEST(Stage4Connector, PassesTheToolCannotCutAreDropped)
{
    // A block right where region 1's tool stands.
    FourAxisContours::TriangleMesh mesh = farBlock();
    // Region 1's tool stands at x = 10 and points along +x, so its shank runs straight into the
    // block starting at x = 12. Region 2's tool points along +y at x = 0 and stays clear of it.
    const shapes::Triangles block = shapes::boxTriangles({12, -2, -1}, {16, 2, 2});
    mesh.triangles.insert(mesh.triangles.end(), block.begin(), block.end());
    const std::vector<Stage4RegionSegment> input{segmentAt(1, 0, 0, 0, 0, 0, 1),
                                                 segmentAt(2, 1, 0, 0, 90, 0, 1)};
    const Stage4ConnectionResult r =
        MiddleToolStage4Connector::Build(input, mesh, connectorTool(1, 1), {});
    EXPECT_EQ(r.passesChecked, 2u);
    EXPECT_EQ(r.passesColliding, 1u);
    // A region whose passes are all dropped disappears from the count and from the motions; no
    // approach or retract is left over for it.
    EXPECT_EQ(r.regionCount, 1u);
    for (const Stage4ConnectedSegment& s : r.segments)
        EXPECT_EQ(s.machiningRegionId, 2);

    // Without a triangle each pass counts as colliding, for the tool kinds of both back ends.
    // Nothing is left to connect, which is an error and not an empty result.
    for (const int kind : {0, 1}) {
        try {
            MiddleToolStage4Connector::Build(input, FourAxisContours::TriangleMesh{},
                                             connectorTool(kind, 1), {});
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), Stage4Messages::AllPassesCollide);
        }
    }
}

// Many regions and passes, so both parallel loops run in parallel.
TEST(Stage4Connector, ResultsAreEqualAtOneAndFourThreads)
{
    std::vector<Stage4RegionSegment> input;
    std::int32_t pass = 0;
    for (int region = 0; region < 3; ++region)
        for (int layer = 0; layer < 12; ++layer)
            for (int offset = 0; offset < 3; ++offset) {
                // Offset 2 is cut first and lies lowest. Each pass is 1.2 mm long and the next
                // starts 1.7 mm higher, leaving a gap of 0.5 mm in z. The third ends at 4.6 mm, so
                // the next layer, at 6 mm, begins 1.4 mm above it.
                const double z = 6.0 * layer + 1.7 * (2 - offset);
                input.push_back(
                    segmentAt(region, pass++, layer, offset, 120.0 * region + offset, z, z + 1.2));
            }
    // The thread count set here holds beyond this test, so the old value is kept and put back
    // before the first assertion that could leave the test early.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const Stage4ConnectionResult one =
        MiddleToolStage4Connector::Build(input, farBlock(), connectorTool(1, 1), {});
    omp_set_num_threads(4);
    const Stage4ConnectionResult four =
        MiddleToolStage4Connector::Build(input, farBlock(), connectorTool(1, 1), {});
    omp_set_num_threads(threads);
    // The loop below indexes both lists with one counter, so unequal lengths must end the test
    // here.
    ASSERT_EQ(one.segments.size(), four.segments.size());
    for (std::size_t i = 0; i < one.segments.size(); ++i) {
        // Motions and points are compared exactly, not within a tolerance: the thread count may
        // change neither the order nor a single bit of a coordinate's value.
        EXPECT_EQ(one.segments[i].motion, four.segments[i].motion);
        EXPECT_EQ(one.segments[i].start, four.segments[i].start);
        EXPECT_EQ(one.segments[i].end, four.segments[i].end);
        EXPECT_EQ(one.segments[i].passId, four.segments[i].passId);
    }
    EXPECT_EQ(one.directLinkChecks, four.directLinkChecks);
    // 3 regions x 12 layers x 3 offsets make 108 passes, each with an id of its own, in 3 x 12 =
    // 36 region layers.
    EXPECT_EQ(one.passesChecked, 108u);
    EXPECT_EQ(one.regionLayerCount, 36u);
    // The path is continuous from the first approach to the final retract.
    for (std::size_t i = 1; i < one.segments.size(); ++i)
        EXPECT_LT(glm::length(one.segments[i].start - one.segments[i - 1].end), 1e-9) << i;
}

} // namespace
