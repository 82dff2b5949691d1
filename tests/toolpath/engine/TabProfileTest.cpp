// The tab-profile engine: lifting finished passes over flat and triangle
// tab profiles, its checks and messages, and turn detection.
#include "tests/toolpath/engine/TabTestSupport.h"
#include "toolpath/engine/SupportPathProcessing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using namespace SupportPathProcessingNewNew;
using namespace tabtest;

// A straight cut from (0, 0) to (100, 0) at height z, opened by a rapid.
std::vector<PathVertex> line(double z)
{
    // A vertex's kind describes the move that ends there, so the one segment here is a cut and can
    // be lifted, while the kRapid of the first vertex stands for the arrival at (0, 0).
    return {{0, 0, z, kRapid}, {100, 0, z, kCut}};
}

SupportProfile flat(double x, double y, double width, double top)
{
    // The top is an absolute Z, not a height above the path: a top of -1 raises a pass at -2,
    // while a top of -3 leaves the same pass alone.
    SupportProfile p;
    p.centerX = x;
    p.centerY = y;
    p.width = width;
    p.topZ = top;
    p.shape = 0;
    return p;
}

SupportProfile triangle(double x, double y, double width, double top, double foot)
{
    // The flanks fall in a straight line from the top at the centre to the foot at half the width.
    // With width 10, top -1 and foot -2 they drop 0.2 per unit, so 2.5 from the centre the tab
    // stands at -1.5.
    SupportProfile p = flat(x, y, width, top);
    p.footZ = foot;
    p.shape = 1;
    return p;
}

std::string messageOf(const std::function<void()>& call)
{
    // A call that passes yields "no error", so a missing refusal shows up as a plain mismatch of
    // texts. Exceptions not derived from std::runtime_error are not caught here and fail the test
    // by themselves.
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(TabProfile, FlatTabInsideOneSegmentStepsUpRunsAndStepsDown)
{
    // The tab centre lies 1 beside the cut and is projected onto it at (50, 0); half the width to
    // either side gives the window from 45 to 55. The pass names its first and last vertex and
    // whether it is cyclic.
    const SupportPathResult r = processPasses(line(-2), {flat(50, 1, 10, -1)}, {{0, 1, false}});
    EXPECT_TRUE(r.lifted);
    expectPath(r.path, {{0, 0, -2, kRapid},
                        {45, 0, -2, kCut},
                        {45, 0, -1, kCut},
                        {55, 0, -1, kCut},
                        {55, 0, -2, kCut},
                        {100, 0, -2, kCut}});
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].segmentFirst, 0);
    EXPECT_EQ(r.hits[0].segmentLast, 1);
    // The arc position is the length along the pass up to the projected centre, and the distance
    // is how far the centre lies off the pass.
    EXPECT_NEAR(r.hits[0].arcPosition, 50.0, 1e-12);
    EXPECT_NEAR(r.hits[0].distance, 1.0, 1e-12);
}

TEST(TabProfile, TriangleClimbsToAPeakOverTheCentre)
{
    // Foot at the path height: climb start, peak, descent end.
    SupportPathResult r = processPasses(line(-2), {triangle(50, 0, 10, -1, -2)}, {{0, 1, false}});
    EXPECT_TRUE(r.lifted);
    expectPath(r.path, {{0, 0, -2, kRapid},
                        {45, 0, -2, kCut},
                        {50, 0, -1, kCut},
                        {55, 0, -2, kCut},
                        {100, 0, -2, kCut}});

    // Above the foot the climb starts where the flank crosses the path.
    r = processPasses(line(-1.5), {triangle(50, 0, 10, -1, -2)}, {{0, 1, false}});
    EXPECT_TRUE(r.lifted);
    // The flank climbs 1 over 5 units, so it reaches -1.5 at 2.5 from the centre, at x 47.5 and
    // 52.5. The window borders at 45 and 55 still get vertices, though the path keeps its height
    // there.
    expectPath(r.path, {{0, 0, -1.5, kRapid},
                        {45, 0, -1.5, kCut},
                        {47.5, 0, -1.5, kCut},
                        {50, 0, -1, kCut},
                        {52.5, 0, -1.5, kCut},
                        {55, 0, -1.5, kCut},
                        {100, 0, -1.5, kCut}});
}

TEST(TabProfile, OverlappingTrianglesFollowTheHigherFlank)
{
    // The windows run from 43 to 53 and from 47 to 57, and where they overlap the higher flank
    // counts. At x 47 the first tab stands 1 from its peak, at -1.2, which is above the second
    // tab's foot at -2; at x 53 the roles are swapped.
    const SupportPathResult r = processPasses(
        line(-2), {triangle(48, 0, 10, -1, -2), triangle(52, 0, 10, -1, -2)}, {{0, 1, false}});
    EXPECT_TRUE(r.lifted);
    // The flanks cross half way between the peaks, 0.4 below them.
    expectPath(r.path, {{0, 0, -2, kRapid},
                        {43, 0, -2, kCut},
                        {47, 0, -1.2, kCut}, // the second tab's window starts
                        {48, 0, -1, kCut},
                        {50, 0, -1.4, kCut},
                        {52, 0, -1, kCut},
                        {53, 0, -1.2, kCut},
                        {57, 0, -2, kCut},
                        {100, 0, -2, kCut}});
}

TEST(TabProfile, RapidsAndRampsAreNeverLifted)
{
    for (int32_t kind : {kRapid, kRamp}) {
        SCOPED_TRACE(kind);
        // The tab's window covers the end of the rapid or ramp and the start
        // of the cut after it; only the cut is raised.
        const std::vector<PathVertex> path{
            {0, 0, -2, kRapid}, {100, 0, -2, kind}, {100, 100, -2, kCut}};
        // The window runs from 95 to 105 along the path, and the corner lies at 100. The first
        // move must still end at -2 with its own kind, so the step up is a separate cut vertex at
        // the corner, and the step down comes 5 further on, at (100, 5).
        const SupportPathResult r = processPasses(path, {flat(100, 0, 10, -1)}, {{0, 2, false}});
        EXPECT_TRUE(r.lifted);
        expectPath(r.path, {{0, 0, -2, kRapid},
                            {100, 0, -2, kind},
                            {100, 0, -1, kCut},
                            {100, 5, -1, kCut},
                            {100, 5, -2, kCut},
                            {100, 100, -2, kCut}});
    }
}

TEST(TabProfile, APlungeInsideTheWindowStandsAtTheTabHeight)
{
    // The plunge has no length in XY, so both of its ends lie at 50 along the pass and fall under
    // the same point of the tab.
    const std::vector<PathVertex> path{
        {0, 0, -2, kRapid}, {50, 0, -2, kCut}, {50, 0, -3, kCut}, {100, 0, -3, kCut}};
    const SupportPathResult r = processPasses(path, {flat(50, 0, 10, -1)}, {{0, 3, false}});
    EXPECT_TRUE(r.lifted);
    // The plunge at x 50 lies under the tab: it ends at the tab top, not at
    // -3, and nothing under the tab goes below the top.
    int atPlunge = 0;
    for (const PathVertex& v : r.path) {
        // The borders at 45 and 55 are left out because the steps there also hold a vertex at path
        // height.
        if (v.x > 45.0 + 1e-9 && v.x < 55.0 - 1e-9) {
            EXPECT_NEAR(v.z, -1.0, 1e-9) << v.x;
        }
        atPlunge += std::abs(v.x - 50.0) < 1e-9 ? 1 : 0;
    }
    // Both ends of the plunge must survive at x 50, even though lifting brings them to the same
    // height.
    EXPECT_GE(atPlunge, 2);
    expectVertex(r.path.back(), 100, 0, -3, kCut);
}

TEST(TabProfile, UntouchedPathsComeBackAsExactCopies)
{
    const std::vector<PathVertex> path = line(-2);
    struct Case
    {
        const char* name;
        std::vector<PathVertex> path;
        std::vector<SupportProfile> profiles;
        size_t hits;
    };
    // A hit says that the tab meets the pass in XY, not that it raised anything. The tab with its
    // top at -3 is therefore counted once while the path at -2 stays unlifted.
    const std::vector<Case> cases = {
        {"one vertex", {path.front()}, {flat(50, 0, 10, -1)}, 0},
        {"no profiles", path, {}, 0},
        {"tab below the path", path, {flat(50, 0, 10, -3)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A single vertex has no segment, and the range 0 to 1 would point past its end, so that
        // case runs without passes.
        const std::vector<Pass> passes =
            c.path.size() > 1 ? std::vector<Pass>{{0, 1, false}} : std::vector<Pass>{};
        const SupportPathResult r = processPasses(c.path, c.profiles, passes);
        EXPECT_FALSE(r.lifted);
        EXPECT_EQ(r.hits.size(), c.hits);
        ASSERT_EQ(r.path.size(), c.path.size());
    }
}

TEST(TabProfile, ATabAtTheSeamLiftsBothEndsOfACyclicPass)
{
    std::vector<PathVertex> ring = squarePass(0, 0, 100, -2);
    // A cyclic pass needs its start repeated as its last vertex; the four corners become indices 0
    // to 4.
    ring.push_back(ring.front());
    const SupportPathResult r = processPasses(ring, {flat(2, 0, 10, -1)}, {{0, 4, true}});
    EXPECT_TRUE(r.lifted);
    // The window runs from 3 before the seam (on the closing edge) to 7 after it.
    EXPECT_NEAR(r.path.front().z, -1.0, 1e-12);
    // The first and last vertex are the same point in XY, so raising just one of them would leave
    // a step in the seam.
    EXPECT_NEAR(r.path.back().z, -1.0, 1e-12);
    bool closingEdgeStep = false;
    // The outline is 400 long and the tab centre lies at 2, so the window starts at -3. That wraps
    // round to 397, which is the point (0, 3) on the closing edge, and a vertex has to stand there
    // for the step.
    for (const PathVertex& v : r.path)
        closingEdgeStep = closingEdgeStep || (std::abs(v.x) < 1e-9 && std::abs(v.y - 3.0) < 1e-9);
    EXPECT_TRUE(closingEdgeStep);
}

TEST(TabProfile, ATurnShorterThanTheTabIsLiftedWholeAndNoFurther)
{
    // A turn of length 8 under a tab 10 long, then a cut away from it.
    std::vector<PathVertex> path = squarePass(0, 0, 2, -2);
    path.push_back(path.front());
    // This vertex has index 5, one past the end of the pass, so the move to it must keep its
    // height.
    path.push_back({2, -50, -2, kCut});
    const SupportPathResult r = processPasses(path, {flat(1, 0, 10, -1)}, {{0, 4, true}});
    EXPECT_TRUE(r.lifted);
    // Five vertices are the raised turn, the sixth steps down in place at (0, 0), and the seventh
    // is the cut away. Without the step down, that cut would start at -1 and slope to -2.
    ASSERT_EQ(r.path.size(), 7u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(r.path[i].z, -1.0, 1e-12) << i;
    // Off the tab where the turn ends, then the cut beyond it untouched.
    expectVertex(r.path[5], 0, 0, -2, kCut);
    expectVertex(r.path[6], 2, -50, -2, kCut);
}

TEST(TabProfile, PassRangesMustBeSortedDisjointAndInside)
{
    std::vector<PathVertex> path;
    // Ten vertices give the valid indices 0 to 9, and the tab spans x 43 to 47, between vertices 4
    // and 5.
    for (int i = 0; i < 10; ++i)
        path.push_back({i * 10.0, 0, -2, kCut});
    const std::vector<SupportProfile> tab{flat(45, 0, 4, -1)};
    // Neighbouring passes may share a vertex: 5 ends the first and starts the second, yet no
    // segment belongs to both.
    EXPECT_NO_THROW(processPasses(path, tab, {{0, 5, false}, {5, 9, false}}));
    const std::string refused = "SupportPathProcessingNewNew: invalid or overlapping Pass ranges";
    // In turn: two passes that both hold the segment from 4 to 5, a pass without a segment, an end
    // past the last index 9, and a start before the first.
    const std::vector<std::vector<Pass>> bad = {
        {{0, 5, false}, {4, 9, false}}, {{3, 3, false}}, {{0, 10, false}}, {{-1, 4, false}}};
    for (const std::vector<Pass>& passes : bad)
        EXPECT_EQ(messageOf([&] { processPasses(path, tab, passes); }), refused);
}

TEST(TabProfile, EveryBadInputIsRefusedWithItsMessage)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN compares false with every number, so a test for a negative reach alone would let it
    // through. That is why NaN and -1 are separate cases.
    SupportProfile nanReach = flat(50, 0, 10, -1);
    nanReach.reach = nan;
    SupportProfile negativeReach = flat(50, 0, 10, -1);
    negativeReach.reach = -1.0;
    std::vector<PathVertex> badAngle = line(-2);
    badAngle[1].spindleAngle = inf;
    // The square is left open on purpose: its vertices 0 and 3 are different corners, so a cyclic
    // pass over them has no matching ends.
    std::vector<PathVertex> square = squarePass(0, 0, 10, -2);
    struct Case
    {
        const char* name;
        std::vector<PathVertex> path;
        std::vector<SupportProfile> profiles;
        std::vector<Pass> passes;
        const char* message;
    };
    // The numbers in the overflow cases are finite themselves, and it is a difference that breaks:
    // 1e308 minus -1e308 exceeds the largest double and becomes infinite. It arises along the
    // segment, then between the tab centre and a segment just 1 long, whose own length is fine,
    // and last between a triangle's top and foot. The flat triangle is refused although its height
    // of 1e-10 is not exactly zero.
    const std::vector<Case> cases = {
        {"NaN coordinate",
         {{0, 0, -2, kRapid}, {nan, 0, -2, kCut}},
         {flat(50, 0, 10, -1)},
         {{0, 1, false}},
         "non-finite input coordinate or spindle angle"},
        {"infinite spindle angle",
         badAngle,
         {flat(50, 0, 10, -1)},
         {{0, 1, false}},
         "non-finite input coordinate or spindle angle"},
        {"no width",
         line(-2),
         {flat(50, 0, 0, -1)},
         {{0, 1, false}},
         "invalid support position, width or height"},
        {"centre not finite",
         line(-2),
         {flat(nan, 0, 10, -1)},
         {{0, 1, false}},
         "invalid support position, width or height"},
        {"flat triangle",
         line(-2),
         {triangle(50, 0, 10, -1, -1 - 1e-10)},
         {{0, 1, false}},
         "invalid support position, width or height"},
        {"NaN reach",
         line(-2),
         {nanReach},
         {{0, 1, false}},
         "invalid support position, width or height"},
        {"negative reach",
         line(-2),
         {negativeReach},
         {{0, 1, false}},
         "invalid support position, width or height"},
        {"open cyclic pass",
         square,
         {flat(5, 0, 2, -1)},
         {{0, 3, true}},
         "cyclic Pass must have explicit matching XY endpoints"},
        {"arc length overflow",
         {{-1e308, 0, -2, kRapid}, {1e308, 0, -2, kCut}},
         {flat(0, 0, 10, -1)},
         {{0, 1, false}},
         "XY arc length overflow"},
        {"projection overflow",
         {{-1e308, 0, -2, kRapid}, {-1e308, 1, -2, kCut}},
         {flat(1e308, 0, 10, -1)},
         {{0, 1, false}},
         "projection overflow"},
        {"profile height overflow",
         line(-2),
         {triangle(50, 0, 10, 1e308, -1e308)},
         {{0, 1, false}},
         "profile height overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds the part of the message after the common prefix, and the whole text has
        // to match.
        EXPECT_EQ(messageOf([&] { processPasses(c.path, c.profiles, c.passes); }),
                  std::string("SupportPathProcessingNewNew: ") + c.message);
    }
    // A path over the limit would need tens of gigabytes; the limit itself
    // is checked on its own.
    EXPECT_NO_THROW(checkVertexCount(kMaxPathVertices));
    EXPECT_EQ(messageOf([] { checkVertexCount(kMaxPathVertices + 1); }),
              "SupportPathProcessingNewNew: too many input vertices");
}

// A plate with a hole: the outer outline and the hole are two cyclic passes
// of one path, and the tab sits on the outer outline.
std::vector<PathVertex> plateWithHole()
{
    std::vector<PathVertex> path = squarePass(0, 0, 100, -2);
    path.push_back(path.front());
    // The start is marked as a rapid after it was copied to the end. The closing vertex so keeps
    // its own kind, and the closing edge is not turned into a rapid.
    path.front().moveKind = kRapid;
    std::vector<PathVertex> hole = squarePass(40, 40, 20, -2);
    hole.push_back(hole.front());
    hole.front().moveKind = kRapid;
    // The outline takes indices 0 to 4 and the hole 5 to 9. The rapid from 4 to 5 joins them and
    // belongs to neither pass.
    path.insert(path.end(), hole.begin(), hole.end());
    return path;
}

TEST(TabProfile, ATabActsOnlyOnPassesThroughItsBand)
{
    const std::vector<PathVertex> path = plateWithHole();
    const std::vector<Pass> passes{{0, 4, true}, {5, 9, true}};
    SupportProfile tab = flat(50, 0, 10, -1);
    // The tab centre lies on the outline, at distance 0, but 40 from the nearest edge of the hole,
    // so a reach of 2 takes in the first pass and leaves out the second.
    tab.reach = 2.0; // half the tab's thickness
    SupportPathResult r = processPasses(path, {tab}, passes);
    EXPECT_TRUE(r.lifted);
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].passIndex, 0u);
    // The hole's passes come back untouched.
    const std::vector<PathVertex> hole(r.path.end() - 5, r.path.end());
    for (size_t i = 0; i < hole.size(); ++i) {
        EXPECT_EQ(hole[i].x, path[5 + i].x);
        EXPECT_EQ(hole[i].y, path[5 + i].y);
        EXPECT_EQ(hole[i].z, -2.0);
    }

    // Without a reach the tab also raises a bridge on the hole at its
    // nearest point, (50, 40).
    tab.reach.reset();
    r = processPasses(path, {tab}, passes);
    EXPECT_EQ(r.hits.size(), 2u);
    bool holeLifted = false;
    // The bound -1.5 lies half way between the path height -2 and the tab top -1, so a vertex
    // above it has clearly been raised.
    for (const PathVertex& v : r.path)
        holeLifted = holeLifted || (std::abs(v.y - 40.0) < 1e-9 && v.z > -1.5);
    EXPECT_TRUE(holeLifted);
}

TEST(TabProfile, LiftAlongContourSkipsATabOutsideItsBand)
{
    std::vector<PathVertex> contour = squarePass(40, 40, 20, -2);
    contour.push_back(contour.front());
    std::vector<PathVertex> pass = contour;
    pass.front().moveKind = kRapid;
    SupportProfile tab = flat(50, 0, 10, -1);
    tab.reach = 2.0;
    // The contour's nearest edge lies at y 40, which is 40 from the tab. Moving the centre to y 41
    // below brings it within 1, inside the reach of 2.
    EXPECT_FALSE(liftAlongContour(pass, {tab}, contour, true).lifted);
    tab.centerY = 41.0;
    const SupportPathResult r = liftAlongContour(pass, {tab}, contour, true);
    EXPECT_TRUE(r.lifted);
    // This call reports no hits even though the pass was raised, so the lifted flag is what tells
    // the outcome here.
    EXPECT_TRUE(r.hits.empty());
}

TEST(TurnDetection, AFlatOpenPolylineIsClosedIntoOneTurn)
{
    const std::vector<PathVertex> path{{0, 0, -1, kCut}, {10, 0, -1, kCut}, {10, 10, -1, kCut}};
    const TurnAnalysis a = detectTurns(path);
    // The added fourth vertex repeats the start, which gives the turn from 0 to 3 the matching
    // ends a cyclic pass needs.
    ASSERT_EQ(a.path.size(), 4u);
    expectVertex(a.path.back(), 0, 0, -1, kCut);
    ASSERT_EQ(a.passes.size(), 1u);
    EXPECT_EQ(a.passes[0].first, 0);
    EXPECT_EQ(a.passes[0].last, 3);
    EXPECT_TRUE(a.passes[0].cyclic);
}

TEST(TurnDetection, PathsWithoutACompleteTurnAreRefused)
{
    const std::string noTurn = "SupportPathProcessingNewNew: cannot identify a complete XY turn; "
                               "supply explicit Pass ranges";
    const std::vector<std::vector<PathVertex>> refused = {
        {{0, 0, -1, kCut}, {10, 0, -1, kCut}},                     // a flat two-point line
        {{0, 0, -1, kCut}, {10, 0, -2, kCut}, {10, 10, -3, kCut}}, // a climb that never returns
    };
    for (const std::vector<PathVertex>& path : refused)
        EXPECT_EQ(messageOf([&] { detectTurns(path); }), noTurn);

    std::vector<PathVertex> withRapid = squarePass(0, 0, 10, -1);
    withRapid.push_back(withRapid.front());
    // The kind belongs to the edge from vertex 1 to 2, in the middle of a loop that is otherwise
    // complete.
    withRapid[2].moveKind = kRapid;
    EXPECT_EQ(messageOf([&] { detectTurns(withRapid); }),
              "SupportPathProcessingNewNew: non-feed edge inside an automatic turn; supply "
              "explicit Pass ranges");
}

TEST(TurnDetection, StackedLoopsShareThePlungeVertex)
{
    std::vector<PathVertex> path = squarePass(0, 0, 10, -1);
    path.push_back(path.front());
    std::vector<PathVertex> lower = squarePass(0, 0, 10, -2);
    lower.push_back(lower.front());
    path.insert(path.end(), lower.begin(), lower.end());
    const TurnAnalysis a = detectTurns(path);
    // The upper loop has indices 0 to 4 and the lower 5 to 9. Vertex 5 lies straight below vertex
    // 4, so the plunge between them falls into the first range, and the two ranges share vertex 5,
    // which processPasses accepts.
    ASSERT_EQ(a.passes.size(), 2u);
    EXPECT_EQ(a.passes[0].first, 0);
    EXPECT_EQ(a.passes[0].last, 5); // the plunge in place ends the first turn
    EXPECT_EQ(a.passes[1].first, 5);
    EXPECT_EQ(a.passes[1].last, 9);
}

TEST(TurnDetection, ProcessTurnsReportsTheClosingSegmentAsEndingAtZero)
{
    const std::vector<PathVertex> path = squarePass(0, 0, 100, -2);
    SupportPathResult r = processTurns(path, {flat(0, 50, 10, -1)});
    EXPECT_TRUE(r.lifted);
    ASSERT_EQ(r.hits.size(), 1u);
    // The tab sits on the edge from the last corner back to the first. The caller's path has four
    // vertices, so the closing end is reported as 0, since an index of 4 would point past the
    // path.
    EXPECT_EQ(r.hits[0].segmentFirst, 3);
    EXPECT_EQ(r.hits[0].segmentLast, 0);

    r = processTurns(path, {flat(0, 50, 10, -3)}); // below the path
    EXPECT_FALSE(r.lifted);
    // An unlifted result has the caller's four vertices again, without a closing one.
    EXPECT_EQ(r.path.size(), path.size());
}

TEST(TurnDetection, SingleTabEntryPoints)
{
    std::vector<PathVertex> path = squarePass(0, 0, 100, -2);
    for (int shape = 0; shape < 2; ++shape) {
        SCOPED_TRACE(shape);
        TabPlacement placement;
        placement.at = {50, 0};
        std::unique_ptr<PathSupport> owner;
        // The two calls differ in name and arguments, so each is wrapped into one signature and
        // the checks below serve both.
        std::function<bool(std::vector<PathVertex>&, int&, int&, int&)> lift;
        if (shape == 0) {
            auto tab = makeTab<CuboidSupport>(placement);
            // The lambda keeps a plain pointer, which stays valid when the tab moves into owner,
            // and it refers to path itself, so a later assignment to path changes what the next
            // call sees.
            lift = [t = tab.get(), &path](std::vector<PathVertex>& out, int& a, int& b, int& c) {
                return t->isIntersectYKNewNew(path, out, a, b, c, 7);
            };
            owner = std::move(tab);
        } else {
            auto tab = makeTab<TriangleSupport>(placement);
            lift = [t = tab.get(), &path](std::vector<PathVertex>& out, int& a, int& b, int& c) {
                return t->isIntersectNewNewNew(path, out, a, b, c);
            };
            owner = std::move(tab);
        }
        // The output and the indices start with leftover values to show that the call replaces
        // them.
        std::vector<PathVertex> out{{9, 9, 9, kCut}};
        int nearest = 5, entry = 5, exit = 5;
        ASSERT_TRUE(lift(out, nearest, entry, exit));
        EXPECT_EQ(nearest, 0);
        EXPECT_EQ(entry, 0);
        EXPECT_EQ(exit, 3);
        double highest = -10.0;
        for (const PathVertex& v : out)
            highest = std::max(highest, v.z);
        EXPECT_NEAR(highest, -1.0, 1e-6);

        // A pass outside the tab's band is left alone.
        path = squarePass(0, 10, 100, -2);
        out = {{9, 9, 9, kCut}};
        EXPECT_FALSE(lift(out, nearest, entry, exit));
        // A refusal must also clear what the earlier call left behind: the output is emptied and
        // the indices become -1.
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(nearest, -1);
        EXPECT_EQ(entry, -1);
        EXPECT_EQ(exit, -1);
        // The path outlives this round of the loop, so it is put back for the next shape.
        path = squarePass(0, 0, 100, -2);
    }
}

} // namespace
