// The single-height research plan and its medium fallback join: the point
// in a gap's band, which link runs a segment may use, splicing a medium
// segment into a link, the leftovers appended, the layer nearest a height,
// and the length classes' counts.

#include "toolpath/fouraxis/contours/CuttingDirection.h"
#include "toolpath/fouraxis/research/LayerCombination.h"
#include "toolpath/fouraxis/research/MediumFallbackJoin.h"
#include "toolpath/fouraxis/research/ResearchLayerConnection.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"
#include "toolpath/fouraxis/research/SingleHeightPlan.h"

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace brenwick::test::fouraxis::research;
namespace research = FourAxisResearch;
using brenwick::test::fouraxis::ReportCapture;
using Poses = std::vector<FourAxisContours::MdsPose>;

// Builds a planner from the shared research parameters with only the connection strategy changed,
// so a difference between two such planners comes from the strategy alone.
FourAxisContours::MiddlePlanner mediumPlanner(std::int32_t strategy)
{
    FourAxisContours::PlannerParameters p = researchParameters();
    p.connection_strategy = strategy;
    return FourAxisContours::MiddlePlanner(p);
}

// Points on an edge or a corner count as inside, and so does an overshoot of about 1e-6 past the
// top edge at y = 2. An overshoot of 0.1 does not, so the tolerance lies somewhere between the
// two.
TEST(MediumFallbackJoin, PointInQuadCountsEdgesAndEitherWinding)
{
    const glm::vec2 a(0, 0), b(4, 0), c(4, 2), d(0, 2);
    struct Case
    {
        glm::vec2 p;
        bool inside;
    };
    const Case cases[] = {{{1, 1}, true},         {{4, 1}, true},  {{0, 0}, true},
                          {{2, 2.000001f}, true}, {{5, 1}, false}, {{2, -0.1f}, false}};
    for (const Case& c0 : cases) {
        EXPECT_EQ(research::PointInQuad(a, b, c, d, c0.p), c0.inside) << c0.p.x << "," << c0.p.y;
        // The same corners in reverse order turn the quad's winding round; the answer must not
        // change.
        EXPECT_EQ(research::PointInQuad(d, c, b, a, c0.p), c0.inside) << c0.p.x << "," << c0.p.y;
    }
}

// A pose list along x at y = 0 whose poses 1 and 2 are link cuts, tools
// pointing +y; a contour whose atoms' tool points are given.
struct GapCase
{
    Poses poses;
    FourAxisContours::LayerAtoms layer;

    explicit GapCase(std::vector<glm::vec2> atomPoints)
    {
        // Poses stand at x = 0, 1, 2 and 3. Flagging 1 and 2 leaves an unflagged pose on either
        // side, so the run has a pose before it at index 0.
        for (int k = 0; k < 4; ++k)
            poses.push_back(poseAt({float(k), 0, 0}, degrees(90)));
        poses[1].flag = poses[2].flag = true;
        std::vector<FourAxisContours::ContourAtom> atoms;
        for (const glm::vec2 p : atomPoints) {
            atoms.push_back(atomAt({p.x, p.y - 1.0f, 0}, 90));
            // The tool point is set outright, so a case's coordinates reach the search exactly as
            // written, whatever atomAt derives.
            atoms.back().toolPoint = {p.x, p.y, 0};
        }
        layer.contours = {atoms};
    }
    // Offers the whole of contour 0 as one segment: its atom indices in order, with one pose per
    // atom at the same position in the list. The two lists must stay parallel.
    std::vector<research::GapCandidate> candidates() const
    {
        std::vector<std::int32_t> atoms;
        Poses segmentPoses;
        for (std::size_t k = 0; k < layer.contours[0].size(); ++k) {
            atoms.push_back(std::int32_t(k));
            segmentPoses.push_back(poseAt(layer.contours[0][k].toolPoint, degrees(90)));
        }
        return research::MediumGapCandidates(poses, layer, 0, atoms, segmentPoses, 40.0f);
    }
};

// A run qualifies when the segment has an atom in the band or merely crosses it, as from x = -1 to
// x = 3 with both ends outside. The run must also have a pose before it, stay on one layer and not
// sit beside a retract; three of the cases break one of these each, with atoms that otherwise
// qualify.
TEST(MediumFallbackJoin, LinkRunsASegmentLiesAcross)
{
    struct Case
    {
        const char* name;
        std::vector<glm::vec2> atoms;
        // A plain function pointer, so the lambdas in the table can't capture anything; an edit
        // sees only the poses it is handed.
        void (*edit)(Poses&);
        bool candidate;
    };
    const Case cases[] = {
        {"inside the band", {{1, 5}, {1.5f, 6}}, [](Poses&) {}, true},
        {"one atom inside", {{1, 5}, {9, 6}}, [](Poses&) {}, true},
        {"crossing only", {{-1, 5}, {3, 5}}, [](Poses&) {}, true},
        {"outside", {{9, 5}, {9, 6}}, [](Poses&) {}, false},
        {"a run at the start", {{1, 5}, {1.5f, 6}}, [](Poses& p) { p[0].flag = true; }, false},
        {"across layers", {{1, 5}, {1.5f, 6}}, [](Poses& p) { p[2].layer = 3; }, false},
        {"beside a retract", {{1, 5}, {1.5f, 6}}, [](Poses& p) { p[0].motion = 2; }, false},
        {"no xy direction: along +x",
         {{10, 0}, {11, 0}},
         [](Poses& p) { p[0].toolDirection = p[2].toolDirection = glm::vec3(0, 0, 1); },
         true},
    };
    for (const Case& c : cases) {
        // A new GapCase for each row, since the edit changes the poses in place and would
        // otherwise carry over to the next row.
        GapCase gap(c.atoms);
        c.edit(gap.poses);
        const std::vector<research::GapCandidate> found = gap.candidates();
        // Has to be an ASSERT: found[0] below would read past the end of an empty list.
        ASSERT_EQ(found.size(), c.candidate ? 1u : 0u) << c.name;
        if (c.candidate) {
            // The run is named by the pose just before it, 0, and its own last flagged pose, 2.
            // The last case therefore edits the tool directions of exactly these two poses.
            EXPECT_EQ(found[0].before, 0u) << c.name;
            EXPECT_EQ(found[0].last, 2u) << c.name;
        }
    }
}

FourAxisContours::LayerAtoms mediumRoundLayer()
{
    FourAxisContours::LayerAtoms layer;
    layer.layer = 7;
    layer.contours = {circleAtoms(36, 10.0f)};
    return layer;
}

// The two long segments cover atoms 0 to 7 and 10 to 17, and the medium one covers the gap, atoms
// 8 and 9. Splicing has to turn that stretch of link into real cuts without moving the ends of the
// path.
TEST(MediumFallbackJoin, AMediumSegmentIsCutInsideTheLinkOverIt)
{
    // Strategy 2 links atoms 7 and 10 by a cut over atoms 8 and 9.
    const FourAxisContours::LayerAtoms layer = mediumRoundLayer();
    const FourAxisContours::MiddlePlanner planner = mediumPlanner(2);
    const Poses path = research::ConnectLayerSegments(
        layer, {segmentOf(layer, 0, 0, 8, 8), segmentOf(layer, 0, 10, 8, 8)}, planner, true);
    // Without a flagged link cut there would be no run to splice into, and the checks below would
    // no longer be about splicing.
    ASSERT_TRUE(std::any_of(path.begin(), path.end(),
                            [](const FourAxisContours::MdsPose& p) { return p.flag; }));
    const Poses spliced =
        research::SpliceMediumSegments(path, {segmentOf(layer, 0, 8, 2, 8)}, layer, planner, true);
    for (const int atom : {8, 9}) {
        // The link may pass through the same tool points, so position alone proves nothing; the
        // pose must also be a cut and carry no link flag.
        const auto cut = std::find_if(spliced.begin(), spliced.end(), [&](const auto& p) {
            return p.toolPoint == layer.contours[0][std::size_t(atom)].toolPoint &&
                   p.motion == research::kCut && !p.flag;
        });
        EXPECT_NE(cut, spliced.end()) << atom;
    }
    // Unchanged first and last poses show that the medium segment went into the path and was not
    // added after it.
    EXPECT_EQ(spliced.front().toolPoint, path.front().toolPoint);
    EXPECT_EQ(spliced.back().toolPoint, path.back().toolPoint);

    // No medium segment: unchanged.
    EXPECT_EQ(research::SpliceMediumSegments(path, {}, layer, planner, true).size(), path.size());
}

TEST(MediumFallbackJoin, UnplacedSegmentsAreConnectedAndAppended)
{
    const FourAxisContours::LayerAtoms layer = mediumRoundLayer();
    FourAxisContours::PlannerParameters p = researchParameters();
    p.retract_distance_mm = 10.0f;
    const FourAxisContours::MiddlePlanner planner(p);
    const std::vector<FourAxisContours::MdsSegment> medium = {segmentOf(layer, 0, 18, 4)};
    // The medium segment, atoms 18 to 21, connected by itself. Both halves of the test measure
    // against this list.
    const Poses alone = research::ConnectLayerSegments(layer, medium, planner, true);

    // An empty list: the medium segments are the path.
    const Poses fromNothing = research::SpliceMediumSegments({}, medium, layer, planner, true);
    ASSERT_EQ(fromNothing.size(), alone.size());
    EXPECT_EQ(fromNothing.front().toolPoint, alone.front().toolPoint);

    // A list without links: appended through a lifted transfer.
    Poses first;
    // Writes the poses of atoms 0 to 3 into `first`. One segment needs no link, so the splice
    // finds no run to use.
    FourAxisContours::CheckCuttingDirection(first, layer, segmentOf(layer, 0, 0, 4), false, planner,
                                            false);
    const Poses appended = research::SpliceMediumSegments(first, medium, layer, planner, true);
    // Strictly greater, because the transfer between the two parts adds poses of its own.
    ASSERT_GT(appended.size(), first.size() + alone.size());
    EXPECT_EQ(appended[first.size()].motion, research::kRetract);
    // The medium segment's poses are the tail of the result, so counting back by their number
    // gives its first pose. That pose is reached by a transfer, not by a cut across the gap.
    const FourAxisContours::MdsPose& entry = appended[appended.size() - alone.size()];
    EXPECT_EQ(entry.toolPoint, alone.front().toolPoint);
    EXPECT_EQ(entry.motion, research::kTransfer);
    EXPECT_FALSE(entry.flag);
}

// One section 8 long, so the part runs from startX to startX + 8: from 5 to 13 with startX = 5,
// its middle at 9. The vertices are made from the triangles, which must be filled first.
FourAxisContours::TriangleMesh heightShaftMesh(float startX)
{
    brenwick::test::ShaftShape shape;
    shape.sections = {{8.0f, 10.0f}};
    shape.facets = 32;
    shape.startX = startX;
    FourAxisContours::TriangleMesh mesh;
    mesh.triangles = brenwick::test::fouraxis::shaftTriangles(shape);
    mesh.vertices = brenwick::test::fouraxis::cornerSoup(mesh.triangles);
    return mesh;
}

// Slicing along +x stacks the layers along the shaft, so a height is a position on its length.
FourAxisContours::PlannerParameters heightShaftParameters()
{
    FourAxisContours::PlannerParameters p = researchParameters();
    p.layer_height_mm = 2.0f;
    p.requested_slice_direction = {1.0f, 0.0f, 0.0f};
    return p;
}

// The full plan serves as the reference: each single-height plan must return the one layer of it
// that lies nearest. Heights beyond either end give the first or last layer, not an empty result.
TEST(ResearchSingleHeight, TheLayerNearestTheHeightIsPlanned)
{
    // Declared before any planning, because the report lines it collects are counted at the end.
    const ReportCapture quiet;
    const FourAxisContours::TriangleMesh mesh = heightShaftMesh(5.0f);
    const FourAxisContours::MiddlePlanner planner(heightShaftParameters());
    const FourAxisContours::PlanningResult all =
        FourAxisResearch::ConnectMdsSegments(planner, mesh);
    // The tie check further down reads layers 0 and 1.
    ASSERT_GE(all.layers.size(), 2u);
    struct Case
    {
        float height;
        std::int32_t layer;
    };
    const Case cases[] = {
        {-100.0f, all.layers.front().layer},
        {0.0f, all.layers.front().layer}, // the part starts at 5
        {100.0f, all.layers.back().layer},
    };
    for (const Case& c : cases) {
        const FourAxisContours::PlanningResult one =
            FourAxisResearch::ConnectMdsSegmentsAtHeight(planner, mesh, c.height, true);
        ASSERT_EQ(one.layers.size(), 1u) << c.height;
        EXPECT_EQ(one.layers[0].layer, c.layer) << c.height;
        ASSERT_EQ(one.layer_stats.size(), 1u);
        EXPECT_EQ(one.layer_stats[0].layer_seconds, 0.0);
        EXPECT_FALSE(one.tool_poses.empty()) << c.height;
    }
    // The middle of the part: the layer whose height is nearest.
    const FourAxisContours::PlanningResult middle =
        FourAxisResearch::ConnectMdsSegmentsAtHeight(planner, mesh, 9.0f, true);
    float nearest = 1e9f;
    std::int32_t expected = -1;
    // Layer heights are in the planner's shifted frame while the requested height is in the mesh's
    // own, so the translation is added before comparing. The strict comparison keeps the earlier
    // layer on a tie.
    for (const FourAxisContours::LayerAtoms& layer : all.layers)
        if (std::fabs(layer.height - (9.0f + all.planning_translation.z)) < nearest) {
            nearest = std::fabs(layer.height - (9.0f + all.planning_translation.z));
            expected = layer.layer;
        }
    EXPECT_EQ(middle.layers[0].layer, expected);
    // Exactly between two layers: the lower one.
    const float between =
        0.5f * (all.layers[0].height + all.layers[1].height) - all.planning_translation.z;
    // The midpoint was taken in the shifted frame and had the translation subtracted, since the
    // call expects a height in the mesh's frame.
    EXPECT_EQ(
        FourAxisResearch::ConnectMdsSegmentsAtHeight(planner, mesh, between, true).layers[0].layer,
        all.layers[0].layer);
    EXPECT_EQ(quiet.linesStartingWith("Combining MDS segments (single layer @ height 9)...").size(),
              1u);
    // Five single-height plans ran: three from the table, one at 9 and one between the layers. The
    // full plan must not add to this count.
    EXPECT_EQ(quiet.linesStartingWith("Single-layer MDS combination complete: slice ").size(), 5u);
}

// Whatever the two limits are, even zero, negative or in the wrong order, each raw segment must
// end up either in the path or among the filtered short ones.
TEST(ResearchSingleHeight, LengthClassesCountEverySegmentOnce)
{
    const ReportCapture quiet;
    const FourAxisContours::TriangleMesh mesh = heightShaftMesh(0.0f);
    struct Case
    {
        const char* name;
        float low, high;
        std::int32_t strategy;
        bool flag;
    };
    const Case cases[] = {
        {"both 0: all long", 0.0f, 0.0f, 0, true},
        {"both negative", -1.0f, -2.0f, 0, true},
        {"short above long", 30.0f, 5.0f, 0, true},
        {"defaults", 2.0f, 10.0f, 0, true},
        {"everything medium", 0.0f, 1000.0f, 0, true},
        {"connector, flag off", 2.0f, 10.0f, 1, false},
    };
    for (const Case& c : cases) {
        FourAxisContours::PlannerParameters p = heightShaftParameters();
        p.segment_length_low_mm = c.low;
        p.segment_length_high_mm = c.high;
        p.connection_strategy = c.strategy;
        // Height 4 is the middle of this shaft, which runs from 0 to 8.
        const FourAxisContours::PlanningResult r = FourAxisResearch::ConnectMdsSegmentsAtHeight(
            FourAxisContours::MiddlePlanner(p), mesh, 4.0f, c.flag);
        ASSERT_EQ(r.layer_stats.size(), 1u) << c.name;
        const FourAxisContours::LayerStatistics& s = r.layer_stats[0];
        ASSERT_EQ(r.layer_segments.size(), 1u);
        EXPECT_EQ(s.raw_path_segments, r.layer_segments[0].size()) << c.name;
        EXPECT_EQ(s.path_segments + s.filtered_short_segments, s.raw_path_segments) << c.name;
        // Counts the short segments independently. A low limit of 0 or less makes nothing short,
        // and a segment exactly at the limit is kept. With low = 30 and high = 5, the low limit
        // alone still decides.
        std::uint64_t short_ = 0;
        for (const FourAxisContours::MdsSegment& segment : r.layer_segments[0])
            short_ += c.low > 0.0f && research::SegmentCutLength(r.layers[0], segment.contour,
                                                                 segment.atoms) < c.low
                          ? 1
                          : 0;
        EXPECT_EQ(s.filtered_short_segments, short_) << c.name;
        // When every segment is filtered as short there may be nothing to cut, so poses are
        // required only if some segment remains.
        if (s.path_segments > 0) {
            EXPECT_FALSE(r.tool_poses.empty()) << c.name;
        }
    }
}

} // namespace
