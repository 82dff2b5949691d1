// The layer builders of the 2.5D strategies: contour helices, helical
// retracts, spiral plunges and holding tabs, with and without tab
// profiles, and the tab steps they use.
#include "geometry/MathConstants.h"
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "tests/toolpath/engine/FakeTabs.h"
#include "tests/toolpath/engine/TabTestSupport.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/LayerHelix.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/PathSupportPoint.h"
#include "toolpath/engine/SpiralPlunge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using namespace tabtest;
using enginetest::WorkingHeight;
using OffsetEngine::LayerCall;
using OffsetEngine::ProfileList;

// Sets the global safe height for one scope and restores the former value at its end, also when a
// failing ASSERT leaves the test early. Copying is disabled because each copy would restore the
// value once more, at a time of its own.
class SafeHeight
{
public:
    // The old height is saved in the initializer list, before the body overwrites it.
    explicit SafeHeight(double z) : saved(PathContant::safe_height)
    {
        PathContant::safe_height = z;
    }
    ~SafeHeight() { PathContant::safe_height = saved; }
    SafeHeight(const SafeHeight&) = delete;
    SafeHeight& operator=(const SafeHeight&) = delete;

private:
    double saved;
};

// Turns a refusal into a string, so that a test can compare the complete message. Exceptions that
// do not derive from std::runtime_error pass through and fail the test, and a call that returns
// normally gives "no error", which matches no expected message.
std::string messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

// Both builders and the tab step put this in front of their refusals; the tests compare whole
// messages, so it has to match exactly.
const std::string kPrefix = "SupportPathProcessingNewNew: ";

// The layer parameters as the strategy driver passes them for a contour.
struct Layer
{
    // With these defaults a helix lap starts one layer step above the working height: at -2 and a
    // step of 1 it runs down from -1.
    PathMode mode = Contour;
    bool ramping = false;
    double angle = 0.0;
    double spacing = 0.0;
    double offsetFirst = 0.0;
    bool firstLayer = false;
    float layerStep = 1.0f;
    bool forward = true;
    PathOrders order = KeepOrder;
    bool finishing = false;
    double toolRadius = 3.0;
    bool retract = false;
};

// Enters through the builder that looks at the helper's tabs. It passes the same arguments as
// untabbed(), so that the results of the two can be compared vertex by vertex.
std::vector<PathVertex> withRetract(PathHelper& helper, const ContourParam& param,
                                    const std::vector<glm::polygon>& region, const Layer& l)
{
    return helper.genOffsetPathsWithRetract(
        param, region, l.mode, l.ramping, l.angle, l.spacing, l.offsetFirst, 0.0f, 2.0f, 0.1f, 0.1f,
        l.firstLayer, 1.0f, l.layerStep, l.forward, l.order, l.finishing, l.toolRadius, l.retract);
}

// Goes straight to the builder without tab profiles. Keep its arguments in step with
// withRetract(), or the comparison of the two builders loses its meaning.
std::vector<PathVertex> untabbed(PathHelper& helper, const ContourParam& param,
                                 const std::vector<glm::polygon>& region, const Layer& l)
{
    return helper.genOffsetPathsLayer(
        param, region, l.mode, l.ramping, l.angle, l.spacing, l.offsetFirst, 0.0f, 2.0f, 0.1f, 0.1f,
        l.firstLayer, 1.0f, l.layerStep, l.forward, l.order, l.finishing, l.toolRadius, l.retract);
}

// The heights at the corners of the square (0, 0)-(10, 10), in the order
// the vertices reach them; consecutive repeats of one corner at one height
// are dropped.
std::vector<double> cornerHeights(const std::vector<PathVertex>& path)
{
    std::vector<double> heights;
    const PathVertex* last = nullptr;
    for (const PathVertex& v : path) {
        // Exact comparison is intended: corners are expected to come through unchanged, and a
        // point that is off by rounding would be missing from the list.
        const bool corner = (v.x == 0.0 || v.x == 10.0) && (v.y == 0.0 || v.y == 10.0);
        if (!corner)
            continue;
        // The comparison is with the last corner recorded, not with the previous vertex, so points
        // along a side do not matter. Coming back to a corner after visiting another one counts
        // again, even at the same height.
        if (last && last->x == v.x && last->y == v.y && std::abs(last->z - v.z) < 1e-12)
            continue;
        heights.push_back(v.z);
        last = &v;
    }
    return heights;
}

void expectHeights(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // The ASSERT leaves just this helper, not the calling test; it keeps the loop from reading
    // past the end of the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
}

// The end depth is a positive distance below zero: 1.5 means that the helix stops at z = -1.5.
ContourParam helixContour(float endDepth)
{
    ContourParam param;
    param.useHelix = true;
    param.endDepth = endDepth;
    return param;
}

// A PathHelper holding one cuboid tab far from the square (0, 0)-(10, 10),
// so that the tabbed builder runs but lifts nothing.
void addDistantTab(PathHelper& helper)
{
    // A tab is needed for its presence alone: without one there are no tab profiles, and
    // withRetract() gives the untabbed result.
    TabPlacement placement;
    placement.at = {500, 500};
    helper.supports.push_back(makeTab<CuboidSupport>(placement));
}

// --- Tab steps -----------------------------------------------------------------

TEST(HelixRetract, HelixLoopHeightsFollowTheArcLength)
{
    WorkingHeight h(-2.0);
    // The loop has five vertices for four corners, since the closing one repeats the start; the
    // lap needs it to reach its final height.
    const std::vector<PathVertex> loop =
        PathHelper::contourLoopVertices(enginetest::square(0, 0, 10));
    ASSERT_EQ(loop.size(), 5u);
    double perimeter = 40.0;
    ContourParam param;
    param.endDepth = 5.0f;
    const ProfileList none;
    std::vector<PathVertex> out;
    // The context refers to param and out instead of holding copies, so the changed end depth and
    // the cleared list further down take effect without building a new one.
    const OffsetEngine::HelixContext context{loop, perimeter, param, none, out};
    PathHelper::addHelixLoop(context, true, true, -1.0, -2.0);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].moveKind, kRapid);
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_EQ(out[i].moveKind, kCut);
    // Each side is a quarter of the perimeter of 40, so each corner lies a quarter of the drop
    // from -1 to -2 below the one before.
    expectHeights(cornerHeights(out), {-1, -1.25, -1.5, -1.75, -2});

    out.clear();
    param.endDepth = 1.5f;
    // With the first flag false the lap continues an earlier one and opens with a cut instead of a
    // rapid.
    PathHelper::addHelixLoop(context, false, true, -1.0, -2.0);
    EXPECT_EQ(out[0].moveKind, kCut);
    // The heights are capped at the end depth: the last two corners would be at -1.75 and -2 but
    // stay at -1.5.
    expectHeights(cornerHeights(out), {-1, -1.25, -1.5, -1.5, -1.5});
}

TEST(HelixRetract, PassesSplitAtEveryVertexThatIsNotACut)
{
    // Two lines, each a pass of its own: a tab between them lifts both at
    // their nearest points, and the rapid that opens the second stays put.
    std::vector<PathVertex> path{{0, 0, -2, kRapid}, {10, 0, -2, kCut}, {20, 0, -2, kCut},
                                 {0, 5, -2, kRapid}, {10, 5, -2, kCut}, {20, 5, -2, kCut}};
    // At y = 2.4 the tab is 2.4 from the first line and 2.6 from the second. If the six vertices
    // were taken as one pass, the lift would not have to show on both lines.
    SupportPathProcessingNewNew::SupportProfile tab{10, 2.4, 4, -1, 0, 0, {}};
    PathHelper::liftPassesByKinds({tab}, path);
    int liftedFirst = 0;
    int liftedSecond = 0;
    for (const PathVertex& v : path) {
        // The lines run at -2, so a vertex above -1.5 has clearly been lifted and is not just off
        // by rounding.
        if (v.z > -1.5) {
            liftedFirst += v.y == 0.0 ? 1 : 0;
            liftedSecond += v.y == 5.0 ? 1 : 0;
        }
        if (v.moveKind == kRapid) {
            EXPECT_EQ(v.z, -2.0);
        }
    }
    EXPECT_GT(liftedFirst, 0);
    EXPECT_GT(liftedSecond, 0);
}

TEST(HelixRetract, FeedEntryVertices)
{
    const PathVertex rapidA{1, 1, -1, kRapid};
    const PathVertex cutA{1, 1, -1, kCut};
    const PathVertex cutB{5, 1, -1, kCut};
    struct Case
    {
        const char* name;
        std::vector<PathVertex> in;
        std::vector<Point> out;
    };
    // A cut is inserted at the place of the first vertex, so that the feed starts there. This
    // happens even if the first vertex is a cut already, but not if the second one is a cut at the
    // same place, nor for a path of a single vertex.
    const std::vector<Case> cases = {
        {"rapid then cut",
         {rapidA, cutB},
         {{1, 1, -1, kRapid}, {1, 1, -1, kCut}, {5, 1, -1, kCut}}},
        {"first vertex a cut",
         {cutA, cutB},
         {{1, 1, -1, kCut}, {1, 1, -1, kCut}, {5, 1, -1, kCut}}},
        {"rapid and cut in one place", {rapidA, cutA}, {{1, 1, -1, kRapid}, {1, 1, -1, kCut}}},
        {"one vertex", {rapidA}, {{1, 1, -1, kRapid}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, because the vertices are inserted in place and the cases are constant.
        std::vector<PathVertex> path = c.in;
        PathHelper::insertFeedEntryVertices(path);
        expectPath(path, c.out);
    }
}

TEST(HelixRetract, ProfilesComeFromCuboidAndTriangleTabsInListOrder)
{
    PathHelper helper;
    TabPlacement placement;
    placement.at = {5, 6};
    helper.supports.push_back(makeTab<TriangleSupport>(placement));
    // A point tab and an empty entry sit between the two shaped tabs; both are skipped without
    // disturbing the order of the others.
    helper.supports.push_back(std::make_unique<PathSupportPoint>(glm::dvec3(0.0), 4.0));
    helper.supports.push_back(nullptr);
    placement.at = {7, 8};
    placement.thickness = 6.0;
    helper.supports.push_back(makeTab<CuboidSupport>(placement));
    const ProfileList profiles = helper.collectSupportProfiles(helper.supports);
    ASSERT_EQ(profiles.size(), 2u);
    // Shape 1 marks a triangle and 0 a cuboid. The triangle comes first because it was added
    // first.
    EXPECT_EQ(profiles[0].shape, 1);
    EXPECT_NEAR(profiles[0].centerX, 5.0, 1e-6);
    EXPECT_NEAR(profiles[0].width, 10.0, 1e-6);
    EXPECT_NEAR(profiles[0].topZ, -1.0, 1e-6);
    EXPECT_NEAR(profiles[0].footZ, -2.0, 1e-6);
    EXPECT_NEAR(*profiles[0].reach, 2.0, 1e-6);
    EXPECT_EQ(profiles[1].shape, 0);
    EXPECT_NEAR(profiles[1].centerY, 8.0, 1e-12);
    // The reach is half of the thickness: 6 gives 3.
    EXPECT_NEAR(*profiles[1].reach, 3.0, 1e-12);

    // Point tabs alone give no profiles.
    PathHelper points;
    points.supports.push_back(std::make_unique<PathSupportPoint>(glm::dvec3(0.0), 4.0));
    EXPECT_TRUE(points.collectSupportProfiles(points.supports).empty());
}

TEST(HelixRetract, UnknownTabKindsAreRefused)
{
    // A kind that is neither shaped nor a point tab raises an error. Skipping it like a point tab
    // would cut through a tab without notice.
    PathHelper helper;
    helper.supports.push_back(
        std::make_unique<enginetest::FixedTab>(0, 0, 1, std::vector<PathVertex>{}));
    EXPECT_EQ(messageOf([&] { helper.collectSupportProfiles(helper.supports); }),
              kPrefix + "unsupported PathSupport type in NewNew processing");
}

TEST(HelixRetract, ContourPassesAreClosedAndLiftedAlongTheirContour)
{
    WorkingHeight h(-2.0);
    const glm::polygon ring = enginetest::square(0, 0, 100);
    // The tab sits at (50, 0), in the middle of the ring's first side, so the pass from (0, 0) to
    // (100, 0) runs right under it.
    SupportPathProcessingNewNew::SupportProfile tab{50, 0, 10, -1, 0, 0, 2.0};
    struct Case
    {
        const char* name;
        glm::polygon polygon;
        std::vector<PathVertex> written;
        size_t expected;
        bool lifted;
    };
    // The tab adds four vertices to the side it lies on: the closed contour grows from 5 to 9 and
    // the open one from 3 to 7.
    const std::vector<Case> cases = {
        // Ends at its start already: no closing vertex; the tab lifts it.
        {"closed",
         ring,
         {{0, 0, -2, kRapid},
          {100, 0, -2, kCut},
          {100, 100, -2, kCut},
          {0, 100, -2, kCut},
          {0, 0, -2, kCut}},
         9,
         true},
        // Open: no closing vertex, lifted where it runs under the tab.
        {"open",
         glm::polygon(std::vector<glm::dvec2>{{0, 0}, {100, 0}, {100, 100}}),
         {{0, 0, -2, kRapid}, {100, 0, -2, kCut}, {100, 100, -2, kCut}},
         7,
         true},
        // One vertex written, then the closing cut: two, lifted.
        {"only a start", ring, {{0, 0, -2, kRapid}}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vertex at (7, 7, 7) stands for output written before this contour. The contour
        // starts at index 1, which is what the call is told, so this vertex must stay as it is.
        std::vector<PathVertex> out{{7, 7, 7, kRapid}};
        out.insert(out.end(), c.written.begin(), c.written.end());
        PathHelper::liftContourPasses({tab}, out, 1, c.polygon);
        EXPECT_EQ(out.front().x, 7.0); // what came before the contour stays
        EXPECT_EQ(out.size() - 1, c.expected);
        bool lifted = false;
        // The upper bound of 0 keeps the leading vertex at height 7 from being counted as lifted.
        for (const PathVertex& v : out)
            lifted = lifted || (v.z > -1.5 && v.z < 0);
        EXPECT_EQ(lifted, c.lifted);
    }
}

// --- Untabbed builder ----------------------------------------------------------

TEST(LayerBuilder, UntabbedHelixLapOnALaterLayer)
{
    WorkingHeight h(-2.0);
    SafeHeight safe(5.0);
    PathHelper helper;
    const std::vector<PathVertex> out =
        untabbed(helper, helixContour(2.0f), {enginetest::square(0, 0, 10)}, Layer{});
    EXPECT_TRUE(out.empty()); // the lap goes straight into the stored vertices
    // The stored lap ends at the fourth corner, three quarters of the way down at -1.75; the way
    // back to the start at -2 is not part of it.
    expectHeights(cornerHeights(helper.vertices), {-1, -1.25, -1.5, -1.75});
    EXPECT_TRUE(helper.gcodeLines.empty());
}

TEST(LayerBuilder, UntabbedHelixReachingTheBottom)
{
    WorkingHeight h(-2.0);
    SafeHeight safe(5.0);
    PathHelper helper;
    const std::vector<PathVertex> out =
        untabbed(helper, helixContour(1.5f), {enginetest::square(0, 0, 10)}, Layer{});
    // The lap, then the flat lap and the lift in the output list.
    const std::vector<double> corners = cornerHeights(helper.vertices);
    ASSERT_GE(corners.size(), 8u);
    // The fourth corner would be at -1.75 and is capped at the end depth of 1.5. Reaching the
    // bottom is what adds the flat lap and the lift.
    expectHeights({corners.begin(), corners.begin() + 4}, {-1, -1.25, -1.5, -1.5});
    // From the fifth corner on the path is the flat lap. The last entry is left out, as it is the
    // lift to the safe height.
    for (size_t i = 4; i < corners.size() - 1; ++i)
        EXPECT_NEAR(corners[i], -1.5, 1e-12);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().moveKind, kRapid);
    EXPECT_EQ(out.back().z, 5.0);
    // The lift is at the ring's last corner, the one the lap reached last.
    const PathVertex& lastOfLap = helper.vertices[helper.vertices.size() - out.size() - 1];
    EXPECT_EQ(out.back().x, lastOfLap.x);
    EXPECT_EQ(out.back().y, lastOfLap.y);
    EXPECT_FALSE(helper.gcodeLines.empty());
}

TEST(LayerBuilder, UntabbedHelixFinishingPass)
{
    WorkingHeight h(-3.0);
    SafeHeight safe(5.0);
    PathHelper helper;
    ContourParam param = helixContour(3.0f);
    param.finishStepDown = 0.5f;
    Layer layer;
    layer.finishing = true;
    const std::vector<PathVertex> out =
        untabbed(helper, param, {enginetest::square(0, 0, 10)}, layer);
    const std::vector<double> corners = cornerHeights(out);
    ASSERT_GE(corners.size(), 9u);
    // The finishing lap starts one finishing step above the working height, at -3 + 0.5, and goes
    // down 0.5 over the perimeter, which is 0.125 for each side.
    expectHeights({corners.begin(), corners.begin() + 5}, {-2.5, -2.625, -2.75, -2.875, -3});
    EXPECT_EQ(out.back().moveKind, kRapid);
    EXPECT_EQ(out.back().z, 5.0);
}

TEST(LayerBuilder, UntabbedRetractLapsAndTheirChecks)
{
    WorkingHeight h(-3.0);
    SafeHeight safe(4.0);
    ContourParam param = helixContour(3.0f);
    param.useHelixRetract = true;
    Layer layer;
    layer.retract = true;
    PathHelper helper;
    // The retract laps go directly into the stored vertices, so the returned list is empty
    // although the path is not.
    EXPECT_TRUE(untabbed(helper, param, {enginetest::square(0, 0, 10)}, layer).empty());
    // Laps from -3, -1, 1 and 3; the last one is capped at the safe height.
    double highest = -10.0;
    double lowest = 10.0;
    for (const PathVertex& v : helper.vertices) {
        highest = std::max(highest, v.z);
        lowest = std::min(lowest, v.z);
    }
    EXPECT_EQ(lowest, -3.0);
    EXPECT_EQ(highest, 4.0);

    // A pitch that never reaches the safe height is refused, not looped on,
    // and so is one whose laps would fill memory.
    const std::pair<double, const char*> refusals[] = {
        {-1.0, "invalid helix retract pitch or height"},
        {std::numeric_limits<double>::quiet_NaN(), "invalid helix retract pitch or height"},
        {1e-7, "invalid helix retract pitch or height"},
        {1e-300, "helix retract makes no progress"},
    };
    // The two tiny pitches fail for different reasons. Adding 1e-300 to -3 gives -3 again in
    // double precision, so the climb would not advance. 1e-7 does advance, but the 7 units up to
    // the safe height would take 70 million laps.
    for (const auto& [pitch, message] : refusals) {
        SCOPED_TRACE(pitch);
        param.retractLayerDepth = pitch;
        // A new helper for each pitch, so that an empty path shows that this very call was refused
        // before it stored anything.
        PathHelper refused;
        EXPECT_EQ(
            messageOf([&] { untabbed(refused, param, {enginetest::square(0, 0, 10)}, layer); }),
            kPrefix + message);
        EXPECT_TRUE(refused.vertices.empty());
    }
}

TEST(LayerBuilder, TwoHelixRingsGetOrdinaryPasses)
{
    WorkingHeight h(-2.0);
    SafeHeight safe(5.0);
    // The outline and the hole make two rings. A helix is asked for, but with more than one ring
    // the builders cut each of them flat.
    const std::vector<glm::polygon> plate{enginetest::square(0, 0, 100),
                                          enginetest::squareClockwise(40, 40, 20)};
    for (bool tabbed : {false, true}) {
        SCOPED_TRACE(tabbed);
        PathHelper helper;
        // With the tab the same call takes the tabbed builder, so the loop holds both builders to
        // one result.
        if (tabbed)
            addDistantTab(helper);
        const std::vector<PathVertex> out = withRetract(helper, helixContour(2.0f), plate, Layer{});
        int rapids = 0;
        for (const PathVertex& v : out) {
            rapids += v.moveKind == kRapid ? 1 : 0;
            EXPECT_EQ(v.z, -2.0);
        }
        // One rapid for each ring: the path moves to each start once and cuts the ring in one go
        // at the working height.
        EXPECT_EQ(rapids, 2);
        EXPECT_EQ(helper.vertices.size(), out.size());
    }
}

TEST(LayerBuilder, HelixWithoutPerimeterIsRefusedByBothBuilders)
{
    WorkingHeight h(-2.0);
    SafeHeight safe(5.0);
    // Three equal points make a ring of length 0. The helix heights are shares of the perimeter,
    // so there would be nothing to divide by.
    const glm::polygon point(std::vector<glm::dvec2>{{3, 3}, {3, 3}, {3, 3}});
    const ContourParam param = helixContour(2.0f);
    PathHelper helper;
    std::vector<PathVertex> direct;
    std::vector<PathVertex> out;
    const std::string refused = kPrefix + "helix contour has no finite XY perimeter";
    EXPECT_EQ(messageOf([&] {
                  // The two helix steps are called directly, so that the degenerate ring reaches
                  // them as it is and is not changed or dropped by the ring step first.
                  OffsetEngine::splicedHelix(helper, param, point, LayerCall{}, direct, out);
              }),
              refused);
    EXPECT_EQ(messageOf([&] {
                  OffsetEngine::profiledHelix(param, point, LayerCall{}, ProfileList{}, out);
              }),
              refused);
    // The check comes before any output: neither refusal has left a vertex in the list they share.
    EXPECT_TRUE(out.empty());
}

// The untabbed helix on the ring (0, 0), (10, 0), (10, 10), (0, 10) as the
// ring step hands it on, in segment-pair form with its closing pair.
glm::polygon squareRing()
{
    // Each pair is one segment from start to end, so inner corners appear twice. The fourth pair,
    // from (0, 10) to (0, 10), has no length and adds nothing to the perimeter of 40.
    return glm::polygon(std::vector<glm::dvec2>{
        {0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 10}, {0, 10}, {0, 10}, {0, 0}});
}

TEST(LayerBuilder, UntabbedHelixOnAKnownRing)
{
    WorkingHeight h(-2.0);
    SafeHeight safe(5.0);
    const PathHelper helper;
    std::vector<PathVertex> direct;
    std::vector<PathVertex> out;
    LayerCall call;
    call.layerStep = 1.0f;
    // The lap is written to direct and what follows at the bottom to out. Here the lap does not
    // reach the end depth, so out stays empty.
    OffsetEngine::splicedHelix(helper, helixContour(2.0f), squareRing(), call, direct, out);
    expectHeights(cornerHeights(direct), {-1, -1.25, -1.5, -1.75});
    EXPECT_TRUE(out.empty());

    // Clearing direct is enough, as the first call has left out empty.
    direct.clear();
    OffsetEngine::splicedHelix(helper, helixContour(1.5f), squareRing(), call, direct, out);
    expectHeights(cornerHeights(direct), {-1, -1.25, -1.5, -1.5});
    // The flat lap at the bottom over the ring's nine points, then the lift
    // at its last corner.
    ASSERT_EQ(out.size(), 10u);
    for (size_t i = 0; i + 1 < out.size(); ++i)
        EXPECT_EQ(out[i].z, -1.5);
    expectVertex(out.back(), 0, 10, 5, kRapid, 0.0);

    // With the last-layer flag the lift is left to the finishing pass.
    direct.clear();
    out.clear();
    ContourParam lastLayer = helixContour(1.5f);
    lastLayer.enableLastLayer = true;
    OffsetEngine::splicedHelix(helper, lastLayer, squareRing(), call, direct, out);
    // The last vertex is a cut of the flat lap, because the rapid to the safe height is not added.
    EXPECT_EQ(out.back().moveKind, kCut);
}

// --- Tabbed builder --------------------------------------------------------------

TEST(LayerBuilder, TabbedRetractClimbsInLapsOfOnePitch)
{
    // From -3 a pitch of 2 meets the height of 5 exactly after four laps. With 4 the last lap has
    // to be cut short, which is the case that could overshoot.
    for (double safeZ : {5.0, 4.0}) {
        SCOPED_TRACE(safeZ);
        WorkingHeight h(-3.0);
        SafeHeight safe(safeZ);
        ContourParam param = helixContour(3.0f);
        param.useHelixRetract = true;
        Layer layer;
        layer.retract = true;
        PathHelper helper;
        addDistantTab(helper);
        const std::vector<PathVertex> out =
            withRetract(helper, param, {enginetest::square(0, 0, 10)}, layer);
        ASSERT_FALSE(out.empty());
        // The heights at the loop's start: where each lap begins and ends.
        std::vector<double> starts;
        // Vertices that stay at the start at an unchanged height are taken once, so the list holds
        // one entry for each lap boundary.
        for (const PathVertex& v : out)
            if (v.x == out.front().x && v.y == out.front().y &&
                (starts.empty() || starts.back() != v.z))
                starts.push_back(v.z);
        if (safeZ == 5.0)
            expectHeights(starts, {-3, -1, 1, 3, 5});
        else
            expectHeights(starts, {-3, -1, 1, 3, 4});
        // The tabbed builder returns the laps and stores them too, unlike the untabbed one, which
        // returns an empty list for a retract.
        EXPECT_EQ(out.size(), helper.vertices.size());
        EXPECT_FALSE(helper.gcodeLines.empty());
    }
}

TEST(LayerBuilder, TabbedRetractErrors)
{
    WorkingHeight h(-3.0);
    SafeHeight safe(5.0);
    ContourParam param = helixContour(3.0f);
    param.useHelixRetract = true;
    Layer layer;
    layer.retract = true;
    struct Case
    {
        double pitch;
        double height;
        const char* message;
    };
    // A NaN height fails every ordered comparison, so a check written as "stop when above the safe
    // height" would let it through; it has to be refused explicitly.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {-1.0, -3.0, "invalid helix retract pitch or height"},
        {1.0, nan, "invalid helix retract pitch or height"},
        {1e-300, -3.0, "helix retract makes no progress"},
        // Progress so slow that the laps would fill memory.
        {1e-7, -3.0, "invalid helix retract pitch or height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The working height is where the climb starts, so it is set for each case and not just
        // once for the test.
        PathContant::working_height = c.height;
        param.retractLayerDepth = c.pitch;
        PathHelper helper;
        addDistantTab(helper);
        EXPECT_EQ(
            messageOf([&] { withRetract(helper, param, {enginetest::square(0, 0, 10)}, layer); }),
            kPrefix + c.message);
        // A refused retract leaves neither vertices nor G-code lines behind, so no half-finished
        // climb can end up in the program.
        EXPECT_TRUE(helper.vertices.empty());
        EXPECT_TRUE(helper.gcodeLines.empty());
    }
}

TEST(LayerBuilder, TabbedHelixLayerWithAFlatLapAtTheBottom)
{
    WorkingHeight h(-2.0);
    SafeHeight safe(5.0);
    PathHelper helper;
    addDistantTab(helper);
    Layer layer;
    layer.firstLayer = true;
    ContourParam param = helixContour(2.0f);
    // The start offset raises the start of the first layer: -2 + 1 + 0.5 = -0.5, the height of the
    // opening rapid checked below.
    param.helixStartOffset = 0.5;
    const std::vector<PathVertex> out =
        withRetract(helper, param, {enginetest::square(0, 0, 10)}, layer);
    ASSERT_FALSE(out.empty());
    // A rapid at the loop start at h + layer step + start offset.
    EXPECT_EQ(out.front().moveKind, kRapid);
    EXPECT_NEAR(out.front().z, -0.5, 1e-12);
    EXPECT_NEAR(out.back().z, -2.0, 1e-12);
    int atBottom = 0;
    for (const PathVertex& v : out)
        atBottom += std::abs(v.z + 2.0) < 1e-12 ? 1 : 0;
    // One flat lap around the square passes four corners and closes at the first, which makes at
    // least five vertices at -2.
    EXPECT_GE(atBottom, 5); // the flat lap
}

TEST(LayerBuilder, TabbedContourRidesOverTheTabOnlyOnTheOutline)
{
    WorkingHeight h(-2.0);
    SafeHeight safe(5.0);
    PathHelper helper;
    TabPlacement placement;
    // The tab is in the middle of the plate's lower side and 40 away from the nearest side of the
    // hole.
    placement.at = {50, 0};
    helper.supports.push_back(makeTab<CuboidSupport>(placement));
    ContourParam param;
    param.endDepth = 2.0f;
    const std::vector<glm::polygon> plate{enginetest::square(0, 0, 100),
                                          enginetest::squareClockwise(40, 40, 20)};
    const std::vector<PathVertex> out = withRetract(helper, param, plate, Layer{});
    bool outlineLifted = false;
    for (const PathVertex& v : out) {
        // Tells the rings apart by position: the hole covers 40 to 60 in both directions and the
        // outline has no point in that range.
        const bool onHole = v.x >= 40 && v.x <= 60 && v.y >= 40 && v.y <= 60;
        if (onHole) {
            EXPECT_EQ(v.z, -2.0) << v.x << " " << v.y;
        } else if (v.moveKind == kCut && v.z > -1.5) {
            // The lift has to be on the side with the tab and close to its centre at x = 50; a
            // lifted cut elsewhere would not satisfy the check.
            outlineLifted = outlineLifted || (v.x > 44 && v.x < 56 && v.y == 0.0);
        }
    }
    EXPECT_TRUE(outlineLifted);
    EXPECT_FALSE(helper.gcodeLines.empty());
}

TEST(LayerBuilder, PointTabsAloneGiveTheUntabbedResult)
{
    WorkingHeight h(-2.0);
    SafeHeight safe(5.0);
    // Point tabs give no profiles, so the call through withRetract() has to end up in the untabbed
    // builder. The three modes show that this does not depend on the strategy.
    for (PathMode mode : {Contour, OffsetPocket, ParallelZigzag}) {
        SCOPED_TRACE(mode);
        Layer layer;
        layer.mode = mode;
        layer.spacing = 2.0;
        layer.offsetFirst = -1.0;
        layer.firstLayer = true;
        ContourParam param;
        param.spiral = true;
        const std::vector<glm::polygon> region{enginetest::square(0, 0, 20)};
        // Two helpers with equal tabs, because each call stores vertices and G-code lines in its
        // own helper and these are compared at the end.
        PathHelper a;
        a.supports.push_back(std::make_unique<PathSupportPoint>(glm::dvec3(10, 1, -2), 1.5));
        PathHelper b;
        b.supports.push_back(std::make_unique<PathSupportPoint>(glm::dvec3(10, 1, -2), 1.5));
        const std::vector<PathVertex> viaRetract = withRetract(a, param, region, layer);
        const std::vector<PathVertex> direct = untabbed(b, param, region, layer);
        ASSERT_EQ(viaRetract.size(), direct.size());
        ASSERT_FALSE(direct.empty());
        for (size_t i = 0; i < direct.size(); ++i) {
            EXPECT_EQ(viaRetract[i].x, direct[i].x);
            EXPECT_EQ(viaRetract[i].y, direct[i].y);
            EXPECT_EQ(viaRetract[i].z, direct[i].z);
            EXPECT_EQ(viaRetract[i].moveKind, direct[i].moveKind);
        }
        // The stored state has to agree too, not just the returned list, since the builders also
        // write to the helper.
        EXPECT_EQ(a.vertices.size(), b.vertices.size());
        EXPECT_EQ(a.gcodeLines, b.gcodeLines);
    }
}

// --- Spiral plunge -----------------------------------------------------------------

TEST(LayerBuilder, SpiralPlungeLapsStepAndEnd)
{
    const OffsetEngine::SpiralCircle circle{{5, 5}, 2.0f};
    const std::vector<PathVertex> plunge = OffsetEngine::spiralPlunge(circle, 0.0, -1.0, true);
    ASSERT_GT(plunge.size(), 3u);
    EXPECT_EQ(plunge.front().moveKind, kRapid);
    EXPECT_EQ(plunge[1].moveKind, kCut);
    // The plunge starts at angle 0, at (7, 5), so the angle of the second vertex around the centre
    // is the step itself. On a radius of 2, a step of 0.0632 keeps the chord within about 0.001 of
    // the arc (r * step^2 / 8).
    const double step = std::atan2(plunge[1].y - 5, plunge[1].x - 5);
    EXPECT_NEAR(step, std::sqrt(0.004), 1e-6);
    // Three laps: the summed angle stops short of 6 pi, and a last vertex
    // at the full angle ends the plunge at the bottom.
    const double laps = 3.0;
    // With these numbers 6 pi / 0.063246 is 298.04, so there are 298 whole steps. The start and
    // the closing vertex make it 300.
    EXPECT_EQ(plunge.size(), static_cast<size_t>(std::floor(laps * 2 * Math::kPi / step)) + 2);
    // Whole laps end at the angle they started from, so the last vertex is above the starting
    // point (7, 5) at the bottom height.
    expectVertex(plunge.back(), 7, 5, -1, kCut, 1e-9);
    EXPECT_GT(plunge[plunge.size() - 2].z, -1.0);

    // Later layers start with a cut.
    EXPECT_EQ(OffsetEngine::spiralPlunge(circle, 0.0, -1.0, false).front().moveKind, kCut);
    // An infinite height would give an endless number of laps. The error is std::invalid_argument,
    // which is not a std::runtime_error, so messageOf() would not catch it.
    EXPECT_THROW(
        OffsetEngine::spiralPlunge(circle, std::numeric_limits<double>::infinity(), -1.0, true),
        std::invalid_argument);
}

TEST(LayerBuilder, SpiralCircles)
{
    // The untabbed builder: from the first point towards the second-to-last.
    const glm::polygon ring = enginetest::square(0, 0, 4);
    // The chord goes from (0, 0) to (0, 4). Its half length of 2 is below 0.8 * 3 = 2.4 and
    // becomes the radius; the centre is the middle of the chord.
    OffsetEngine::SpiralCircle c = OffsetEngine::chordCircle(ring, 3.0);
    EXPECT_EQ(c.radius, 2.0f);
    EXPECT_NEAR(c.centre.x, 0.0, 1e-6);
    EXPECT_NEAR(c.centre.y, 2.0, 1e-6);
    // Here the tool is the limit: 0.8 * 1 = 0.8 is smaller than the half chord of 2.
    EXPECT_EQ(OffsetEngine::chordCircle(ring, 1.0).radius, 0.8f);
    // 0.8 * 0.1 = 0.08 is raised to the smallest radius of 0.5.
    EXPECT_EQ(OffsetEngine::chordCircle(ring, 0.1).radius, 0.5f);

    // The tabbed builder: the enclosing circle of radius 3, at most 0.8 of
    // the tool radius and 0.95 of the clearance.
    const double side = 3.0 * std::sqrt(2.0);
    const glm::polygon inner = enginetest::square(-side / 2, -side / 2, side);
    c = OffsetEngine::enclosedCircle(inner, {enginetest::square(-50, -50, 100)}, 3.0);
    // The region is far away, so the tool decides: 0.8 * 3 = 2.4 is less than the enclosing radius
    // of 3.
    EXPECT_NEAR(c.radius, 2.4, 1e-5);
    EXPECT_NEAR(c.centre.x, 0.0, 1e-5);
    // The sides of the region are now 1 from the centre, and the clearance decides: 0.95 * 1.
    c = OffsetEngine::enclosedCircle(inner, {enginetest::square(-1, -1, 2)}, 3.0);
    EXPECT_NEAR(c.radius, 0.95, 1e-5);
    // A clearance of 0.2 would give 0.19, but the lower limit of 0.5 is applied last and wins over
    // the clearance.
    EXPECT_EQ(
        OffsetEngine::enclosedCircle(inner, {enginetest::square(-0.2, -0.2, 0.4)}, 3.0).radius,
        0.5f);
    const std::vector<glm::polygon> rings{enginetest::square(0, 0, 10), inner,
                                          enginetest::square(0, 0, 5)};
    // The ring of side 4.24 is chosen over those of side 10 and 5, although it is neither first
    // nor last. The result refers to the element in the list, hence the comparison of addresses,
    // and is valid as long as the list is.
    EXPECT_EQ(&OffsetEngine::innermostRing(rings), &rings[1]);
}

} // namespace
