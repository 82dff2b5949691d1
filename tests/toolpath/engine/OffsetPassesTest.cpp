// The generic, chamfer and newest members of the offset family: profile,
// offset-pocket and scan-line-pocket passes of one layer.
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "tests/toolpath/engine/FakeTabs.h"
#include "toolpath/engine/GCodeGenerateHelper.h"
#include "toolpath/engine/PassWriting.h"
#include "toolpath/engine/PathHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using enginetest::Points;
using enginetest::square;

// The member's parameter list with ramps off; fields named as in the call.
struct OffsetCall
{
    // Selects the form of the pass: 3 is a profile, 2 an offset pocket, 1 a zigzag of scan lines
    // and 0 scan lines that all run the same way. Another value, such as 7, gives just the
    // contour. Tests that leave it alone get a profile.
    int type = 3;
    int useRamping = 0;
    double lineAngle = 0.0;
    // Distance between neighbouring rings or scan lines. Offset pockets need it to be greater than
    // zero; they step inwards by its negative.
    double stepover = 2.0;
    // Tool-centre offset from the region. Positive moves outwards, as for profiles, and negative
    // inwards, as for pockets.
    double offset = 0.0;
    // Offset applied to the region before the rings are made; it has an effect only while the
    // helper's preOffsetEnabled is set.
    double positionOffset = 0.0;
    float rampDistance = 5.0f;
    float rampAngle = 0.5235988f; // 30 degrees
    float layerStep = 1.0f;
    // True follows the points of a contour, false runs against them.
    bool direction = true;
    PathOrders order = KeepOrder;
};

// Spells out the long argument list once. The one ramp angle is passed for both angle parameters.
// The call returns the passes of this layer and also appends them to helper.vertices, so a helper
// that is used twice holds both layers.
std::vector<PathVertex> generic(PathHelper& helper, const std::vector<glm::polygon>& region,
                                const OffsetCall& c)
{
    return helper.genOffsetPathVertex(region, c.type, c.useRamping, false, c.lineAngle, c.stepover,
                                      c.offset, c.positionOffset, 0.0f, c.rampDistance, c.rampAngle,
                                      c.rampAngle, 0.0f, c.layerStep, c.direction, c.order);
}

// Takes the same arguments as generic(), so a difference between the two results comes from the
// member and not from the call.
std::vector<PathVertex> newest(PathHelper& helper, const std::vector<glm::polygon>& region,
                               const OffsetCall& c)
{
    return helper.genOffsetPathVertexNew(
        region, c.type, c.useRamping, false, c.lineAngle, c.stepover, c.offset, c.positionOffset,
        0.0f, c.rampDistance, c.rampAngle, c.rampAngle, 0.0f, c.layerStep, c.direction, c.order);
}

// Exact comparison of position and kind of move. The sizes have to be compared first, because this
// form of std::equal would otherwise read past the end of a shorter b.
bool samePasses(const std::vector<PathVertex>& a, const std::vector<PathVertex>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) {
               return x.x == y.x && x.y == y.y && x.z == y.z && x.moveKind == y.moveKind;
           });
}

// Distance from a point to the square [0, 10] x [0, 10] seen from outside.
double outsideDistance(const PathVertex& v)
{
    // Each term is zero while the point lies within the square's range on that axis. For (13, 14)
    // the terms are 3 and 4 and the distance is 5; for a point inside it is 0.
    const double dx = std::max({0.0 - v.x, 0.0, v.x - 10.0});
    const double dy = std::max({0.0 - v.y, 0.0, v.y - 10.0});
    return std::hypot(dx, dy);
}

std::vector<PathVertex> rapidsOf(const std::vector<PathVertex>& passes)
{
    // Every pass in these tests opens with one rapid, so the number of rapids is the number of
    // passes.
    std::vector<PathVertex> rapids;
    std::copy_if(passes.begin(), passes.end(), std::back_inserter(rapids),
                 [](const PathVertex& v) { return v.moveKind == PathVertex::kRapid; });
    return rapids;
}

TEST(OffsetPasses, ProfileOfASquareWithItsGCodeLines)
{
    const enginetest::WorkingHeight height(-2.0);
    PathHelper helper;
    // Placed in front so that the test notices if a layer overwrites the lists instead of
    // appending to them.
    helper.vertices.push_back(PathVertex{}); // earlier jobs stay in front
    helper.gcodeLines.push_back("earlier");
    OffsetCall c;
    c.offset = 3.0;
    const std::vector<PathVertex> passes = generic(helper, {square(0, 0, 10)}, c);

    // Four sharp corners would need about five vertices. The outward offset rounds the corners,
    // and the arcs are made of many short cuts.
    ASSERT_GT(passes.size(), 20u);
    EXPECT_EQ(passes.front().moveKind, PathVertex::kRapid);
    EXPECT_EQ(rapidsOf(passes).size(), 1u); // one ring, one pass
    // The pass returns to its start by repeating the first point.
    EXPECT_EQ(passes.back().x, passes.front().x);
    EXPECT_EQ(passes.back().y, passes.front().y);
    double area = 0.0;
    for (size_t i = 0; i < passes.size(); ++i) {
        // Holds along the arcs too, where a sharp corner would lie 4.24 away. The tolerance allows
        // for arcs drawn as straight pieces.
        EXPECT_NEAR(outsideDistance(passes[i]), 3.0, 2e-3) << i;
        EXPECT_EQ(passes[i].z, -2.0);
        // The index wraps round to close the sum; as the last vertex repeats the first, that last
        // term is zero.
        const PathVertex& n = passes[(i + 1) % passes.size()];
        area += passes[i].x * n.y - n.x * passes[i].y;
    }
    EXPECT_LT(area, 0.0); // direction flag true, outward offset: clockwise

    // Builds the expected lines from the returned passes, flagging the first and the last vertex,
    // so the test checks that the G-code describes the same moves without fixing its wording.
    GCodeGenerateHelper expected;
    for (size_t i = 0; i < passes.size(); ++i)
        expected.addVertex(passes[i], i == 0, i + 1 == passes.size());
    // One more than expected, for the line that was there before.
    ASSERT_EQ(helper.gcodeLines.size(), expected.lines.size() + 1);
    EXPECT_TRUE(
        std::equal(expected.lines.begin(), expected.lines.end(), helper.gcodeLines.begin() + 1));
    ASSERT_EQ(helper.vertices.size(), passes.size() + 1);
    EXPECT_TRUE(samePasses({helper.vertices.begin() + 1, helper.vertices.end()}, passes));

    // On the contour itself: the region in segment-pair form, no closing point added.
    PathHelper onLine;
    OffsetCall zero;
    zero.direction = false;
    const std::vector<PathVertex> contour = generic(onLine, {square(0, 0, 10)}, zero);
    // Ten vertices stand for four corners, so the comparison below has to look past repeated
    // points.
    ASSERT_EQ(contour.size(), 10u);
    EXPECT_TRUE(enginetest::sameRing(
        [&] {
            Points p;
            for (const PathVertex& v : contour)
                p.emplace_back(v.x, v.y);
            return p;
        }(),
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1e-9));
}

TEST(OffsetPasses, ProfilesPassTheirTabs)
{
    PathHelper helper;
    // The tab replaces vertices 3 and 4 of the pass by its single detour vertex. The raw pointer
    // is kept to read the counter later and is good while the helper holds the tab.
    auto* tab = new enginetest::FixedTab(2, 2, 5, {PathVertex{-50, -50, 0, PathVertex::kRapid}});
    helper.supports.emplace_back(tab);
    OffsetCall c;
    c.offset = 0.0;
    const std::vector<PathVertex> passes = generic(helper, {square(0, 0, 10)}, c);
    // The whole layer is one pass, so the tab is asked once.
    EXPECT_EQ(tab->askedWithoutPass, 1);
    ASSERT_EQ(passes.size(), 3u + 1u + 5u); // vertices 0..2, the detour, vertices 5..9
    EXPECT_EQ(passes[3].x, -50.0);
    // What the helper stores is the pass after the detour, not the plain contour.
    EXPECT_EQ(helper.vertices.size(), passes.size());
}

TEST(OffsetPasses, RingsOfThreeOrMoreChainToTheNearestStart)
{
    // Only the two ends matter to the ordering; the middle point is there to make a ring of three.
    auto ring = [](glm::dvec2 first, glm::dvec2 last) {
        return glm::polygon(Points{first, (first + last) * 0.5, last});
    };
    const glm::polygon a = ring({0, 0}, {10, 0});
    const glm::polygon far = ring({50, 0}, {60, 0});
    const glm::polygon near = ring({11, 0}, {20, 0});
    const glm::polygon next = ring({21, 0}, {49, 0});
    // Direction true: from each ring's last point to the next ring's first.
    std::vector<glm::polygon> rings{a, far, near, next};
    // The first ring stays in place. From its end at 10 the nearest start is 11, from 20 it is 21,
    // and from 49 it is 50, so the ring listed second ends up last.
    OffsetEngine::orderByNearestStart(rings, InsideToOutside, true);
    EXPECT_EQ(rings[1].points.front(), glm::dvec2(11, 0));
    EXPECT_EQ(rings[2].points.front(), glm::dvec2(21, 0));
    EXPECT_EQ(rings[3].points.front(), glm::dvec2(50, 0));
    // Direction false: from each ring's first point to the others' last points.
    const glm::polygon b = ring({100, 0}, {0, 0});
    const glm::polygon c1 = ring({0, 0}, {90, 0});
    const glm::polygon c2 = ring({0, 0}, {99, 0});
    std::vector<glm::polygon> backwards{b, c1, c2};
    OffsetEngine::orderByNearestStart(backwards, OutsideToInside, false);
    // From x 100 the end at 99 is 1 away and the end at 90 is 10 away, so the ring listed last
    // moves up.
    EXPECT_EQ(backwards[1].points.back(), glm::dvec2(99, 0));
    // Other orders, or fewer than three rings, keep the ring step's order.
    for (const PathOrders order : {BackToFront, FrontToBack, KeepOrder}) {
        std::vector<glm::polygon> kept{a, far, near};
        OffsetEngine::orderByNearestStart(kept, order, true);
        EXPECT_EQ(kept[1].points.front(), glm::dvec2(50, 0));
    }
    std::vector<glm::polygon> two{a, far};
    OffsetEngine::orderByNearestStart(two, InsideToOutside, true);
    EXPECT_EQ(two[1].points.front(), glm::dvec2(50, 0));
}

TEST(OffsetPasses, OffsetPocketRingsInTheRingStepsOrder)
{
    const enginetest::WorkingHeight height(-1.0);
    OffsetCall c;
    c.type = 2;
    c.offset = -1.0;
    c.stepover = 2.0;
    // The hole is given clockwise, opposite to the outer square, so that the ring step treats it
    // as a hole.
    const std::vector<glm::polygon> region{square(0, 0, 10), enginetest::squareClockwise(4, 4, 2)};
    PathHelper helper;
    const std::vector<PathVertex> passes = generic(helper, region, c);
    // A separate helper, so that the direct call to the ring step cannot disturb the lists checked
    // below.
    PathHelper rings;
    const std::vector<glm::polygon> groups =
        rings.offsetPolygonClipper(region, -2.0, -1.0, 0.0, true, KeepOrder, 100000);
    // One pass per group, its rings joined by cuts; no tabs, no G-code.
    std::vector<PathVertex> expected;
    // The first point of a group is reached with a rapid and the rest with cuts, even where one
    // ring passes into the next.
    for (const glm::polygon& group : groups)
        for (size_t i = 0; i < group.points.size(); ++i)
            expected.push_back(PathVertex{group.points[i].x, group.points[i].y, -1.0,
                                          i == 0 ? PathVertex::kRapid : PathVertex::kCut});
    EXPECT_TRUE(samePasses(passes, expected));
    EXPECT_EQ(rapidsOf(passes).size(), groups.size());
    // Profiles write G-code lines here, pockets do not.
    EXPECT_TRUE(helper.gcodeLines.empty());
    EXPECT_TRUE(samePasses(helper.vertices, passes));

    // A pre-offset of -0.5 starts the rings from the shrunken region.
    OffsetCall pre = c;
    pre.positionOffset = -0.5;
    PathHelper shrunk;
    const std::vector<PathVertex> fromShrunk = generic(shrunk, {square(0, 0, 10)}, pre);
    ASSERT_FALSE(fromShrunk.empty());
    // The leftmost vertex shows the outermost ring: 0.5 from the pre-offset plus 1.0 from the
    // tool-centre offset gives 1.5.
    EXPECT_NEAR(std::min_element(fromShrunk.begin(), fromShrunk.end(),
                                 [](auto& a, auto& b) { return a.x < b.x; })
                    ->x,
                1.5, 1e-4);
    // With the switch off the same call ignores the 0.5, and the leftmost vertex moves back to
    // 1.0. The helper still holds the earlier passes, but the returned list covers this call
    // alone.
    shrunk.preOffsetEnabled = false;
    const std::vector<PathVertex> unshrunk = generic(shrunk, {square(0, 0, 10)}, pre);
    EXPECT_NEAR(std::min_element(unshrunk.begin(), unshrunk.end(),
                                 [](auto& a, auto& b) { return a.x < b.x; })
                    ->x,
                1.0, 1e-4);

    // A step-over that makes no progress inward is refused.
    for (const double step : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        OffsetCall bad = c;
        bad.stepover = step;
        PathHelper refused;
        EXPECT_THROW(generic(refused, {square(0, 0, 10)}, bad), std::invalid_argument) << step;
        // The step-over is checked before anything is stored, so a refused call leaves the helper
        // unchanged.
        EXPECT_TRUE(refused.vertices.empty());
    }
}

TEST(OffsetPasses, NewestMemberRunsPocketRingsAgainstTheirOrderWhenTheFlagIsFalse)
{
    OffsetCall c;
    c.type = 2;
    c.offset = -1.0;
    PathHelper a;
    PathHelper b;
    // With the flag true both members agree; the difference below appears for false.
    EXPECT_TRUE(samePasses(newest(a, {square(0, 0, 10)}, c), generic(b, {square(0, 0, 10)}, c)));

    c.direction = false;
    PathHelper rings;
    const std::vector<glm::polygon> groups =
        rings.offsetPolygonClipper({square(0, 0, 10)}, -2.0, -1.0, 0.0, false, KeepOrder, 100000);
    // One group means one pass, so the vertices can be matched to the points by index.
    ASSERT_EQ(groups.size(), 1u);
    PathHelper helper;
    const std::vector<PathVertex> passes = newest(helper, {square(0, 0, 10)}, c);
    ASSERT_EQ(passes.size(), groups[0].points.size());
    // The pass runs backwards through the group: vertex 0 is the last point and the last vertex is
    // point 0.
    for (size_t i = 0; i < passes.size(); ++i)
        EXPECT_EQ(glm::dvec2(passes[i].x, passes[i].y), groups[0].points[passes.size() - 1 - i]);
}

TEST(OffsetPasses, ScanLinePocketsLinkTheirLinesThenCutTheContour)
{
    const enginetest::WorkingHeight height(-1.0);
    OffsetCall c;
    c.type = 1;
    c.offset = -1.0;
    c.stepover = 2.0;
    PathHelper helper;
    const std::vector<PathVertex> passes = generic(helper, {square(0, 0, 10)}, c);
    // Lines at y = 2, 4, 6, 8 inside the tool-centre square [1, 9], one zigzag.
    const std::vector<glm::dvec2> zigzag{{1, 2}, {9, 2}, {9, 4}, {1, 4},
                                         {1, 6}, {9, 6}, {9, 8}, {1, 8}};
    // Eight zigzag vertices, then ten for the contour.
    ASSERT_EQ(passes.size(), zigzag.size() + 10);
    for (size_t i = 0; i < zigzag.size(); ++i) {
        EXPECT_EQ(glm::dvec2(passes[i].x, passes[i].y), zigzag[i]) << i;
        // A single rapid: the links between neighbouring lines are cut and not lifted over.
        EXPECT_EQ(passes[i].moveKind, i == 0 ? PathVertex::kRapid : PathVertex::kCut) << i;
    }
    // The contour pass around the tool-centre square follows.
    EXPECT_EQ(passes[8].moveKind, PathVertex::kRapid);
    Points contour;
    // The contour starts right after the eight zigzag vertices, and the rapid there separates the
    // two passes.
    for (size_t i = 8; i < passes.size(); ++i)
        contour.emplace_back(passes[i].x, passes[i].y);
    EXPECT_TRUE(enginetest::sameRing(contour, {{9, 9}, {1, 9}, {1, 1}, {9, 1}}));
    EXPECT_TRUE(helper.gcodeLines.empty());

    // Order 2 machines the lines in reverse; order 3 keeps them.
    OffsetCall back = c;
    back.order = BackToFront;
    PathHelper reversed;
    const std::vector<PathVertex> fromTop = generic(reversed, {square(0, 0, 10)}, back);
    // Reversal applies to the whole path, points included: it starts where the zigzag ended, at
    // (1, 8), and ends at its former start, (1, 2).
    EXPECT_EQ(glm::dvec2(fromTop[0].x, fromTop[0].y), glm::dvec2(1, 8));
    EXPECT_EQ(glm::dvec2(fromTop[7].x, fromTop[7].y), glm::dvec2(1, 2));
    OffsetCall front = c;
    front.order = FrontToBack;
    PathHelper kept;
    EXPECT_EQ(generic(kept, {square(0, 0, 10)}, front)[0].y, 2.0);

    // With the direction flag false the contour runs against its points.
    OffsetCall against = c;
    against.direction = false;
    PathHelper turned;
    const std::vector<PathVertex> other = generic(turned, {square(0, 0, 10)}, against);
    ASSERT_EQ(other.size(), passes.size());
    Points otherContour;
    for (size_t i = 8; i < other.size(); ++i)
        otherContour.emplace_back(other[i].x, other[i].y);
    // Turned round once, the ring has to match the same corner sequence as before, so the flag
    // changed the direction and nothing else.
    std::reverse(otherContour.begin(), otherContour.end());
    EXPECT_TRUE(enginetest::sameRing(otherContour, {{9, 9}, {1, 9}, {1, 1}, {9, 1}}));
}

TEST(OffsetPasses, UnlinkedLinesOfAPocketWithoutOffset)
{
    OffsetCall c;
    // Five puts a line on the lower edge and one through the middle. With no offset the sweep
    // covers the full square, so the lines are 10 long.
    c.stepover = 5.0;
    c.offset = 0.0;
    struct Case
    {
        int type;
        std::vector<glm::dvec2> lines;
    };
    // Lines at y = 0 and 5 over the square (the line along the top edge has
    // no square beyond it, and the contour cuts that edge); zigzag reverses
    // the second one.
    const std::vector<Case> cases = {
        {0, {{0, 0}, {10, 0}, {0, 5}, {10, 5}}},
        {1, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
        {7, {}}, // no line mode: only the contour
    };
    for (const Case& k : cases) {
        c.type = k.type;
        PathHelper helper;
        const std::vector<PathVertex> passes = generic(helper, {square(0, 0, 10)}, c);
        // The lines are followed by five vertices of the contour, also when there are no lines.
        ASSERT_EQ(passes.size(), k.lines.size() + 5) << k.type;
        for (size_t i = 0; i < k.lines.size(); ++i) {
            EXPECT_EQ(glm::dvec2(passes[i].x, passes[i].y), k.lines[i]) << k.type << " " << i;
            // The lines are not linked here: each one is a pair of a rapid to its start and a cut
            // to its end.
            EXPECT_EQ(passes[i].moveKind, i % 2 == 0 ? PathVertex::kRapid : PathVertex::kCut);
        }
        // Checked apart from the loop, as for type 7 this is the very first vertex.
        EXPECT_EQ(passes[k.lines.size()].moveKind, PathVertex::kRapid); // the contour's start
    }
}

TEST(OffsetPasses, RampedScanLinePiecesStartOnTheirRamp)
{
    const enginetest::WorkingHeight height(-1.0);
    OffsetCall c;
    c.type = 1;
    c.offset = -1.0;
    // The rest of the ramp settings keep their defaults, and the direct call below uses the same
    // fields, so both describe one ramp.
    c.useRamping = 1;
    PathHelper helper;
    const std::vector<PathVertex> passes = generic(helper, {square(0, 0, 10)}, c);
    // The zigzag is one piece: its ramp (ending on (1, 2) at full depth),
    // then (1, 2) once more as a cut and the rest of the piece.
    const std::vector<PathVertex> ramp = PathHelper::addRampMoves(
        {{1, 2}, {9, 2}, {9, 4}, {1, 4}, {1, 6}, {9, 6}, {9, 8}, {1, 8}}, false, c.rampDistance,
        c.rampAngle, c.rampAngle, 0.0f, c.layerStep);
    // An empty ramp would make the prefix comparison below succeed without checking anything.
    ASSERT_FALSE(ramp.empty());
    ASSERT_GT(passes.size(), ramp.size() + 1);
    EXPECT_TRUE(
        samePasses({passes.begin(), passes.begin() + static_cast<long>(ramp.size())}, ramp));
    // The ramp already ends on (1, 2). The piece then starts from its own first point, so that
    // point appears twice, the second time as a cut.
    EXPECT_EQ(passes[ramp.size()].moveKind, PathVertex::kCut);
    EXPECT_EQ(glm::dvec2(passes[ramp.size()].x, passes[ramp.size()].y), glm::dvec2(1, 2));
    // One vertex of each ramp carries the ramp kind, so counting them counts the ramps.
    EXPECT_EQ(std::count_if(passes.begin(), passes.end(),
                            [](auto& v) { return v.moveKind == PathVertex::kRamp; }),
              2); // the zigzag's ramp and the contour's
}

TEST(OffsetPasses, NewestMemberAppliesTheScanLineOffset)
{
    // The sweep boundary is the region offset by the tool-centre offset, as
    // for the generic member: -3 and -5 give different pockets.
    OffsetCall c;
    c.type = 1;
    c.stepover = 1.0;
    // Leaves the square [3, 7], which is what the limits below check, with 1e-4 for rounding.
    c.offset = -3.0;
    PathHelper a;
    PathHelper b;
    const std::vector<PathVertex> three = newest(a, {square(0, 0, 10)}, c);
    EXPECT_TRUE(samePasses(three, generic(b, {square(0, 0, 10)}, c)));
    for (const PathVertex& v : three) {
        EXPECT_GE(v.x, 3.0 - 1e-4);
        EXPECT_LE(v.x, 7.0 + 1e-4);
        EXPECT_GE(v.y, 3.0 - 1e-4);
        EXPECT_LE(v.y, 7.0 + 1e-4);
    }
    // This leaves [4, 6], so the path must differ. Equal passes would mean that the member ignores
    // the offset.
    c.offset = -4.0;
    PathHelper d;
    EXPECT_FALSE(samePasses(newest(d, {square(0, 0, 10)}, c), three));
}

TEST(OffsetPasses, ChamferPassesFollowTheRegionOrItsOffset)
{
    const enginetest::WorkingHeight height(-0.5);
    const glm::polygon five(Points{{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}});
    PathHelper helper;
    // A marker that no ring step would produce here; it shows later whether the ring step has run.
    helper.firstClines = {{{7, 7}}};
    const std::vector<PathVertex> against =
        helper.genChamferPathVertex({five}, 3, false, KeepOrder, 0.0, 0.0, 0.0, 0.0, 0.0f);
    // As many vertices as the region has points: the chamfer pass does not add a closing one.
    ASSERT_EQ(against.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Against the points: vertex 0 is (-1, 3), the last of the five, and vertex 4 is (0, 0).
        EXPECT_EQ(glm::dvec2(against[i].x, against[i].y), five.points[4 - i]);
        EXPECT_EQ(against[i].moveKind, i == 0 ? PathVertex::kRapid : PathVertex::kCut);
        EXPECT_EQ(against[i].z, -0.5);
    }
    EXPECT_EQ(helper.firstClines, (Utility::RingList{{{7, 7}}})); // no ring step for offset 0
    ASSERT_FALSE(helper.gcodeLines.empty());
    EXPECT_EQ(helper.vertices.size(), 5u);

    // The same helper again with the flag true. Its list keeps growing, but the returned passes
    // are those of this call.
    const std::vector<PathVertex> along =
        helper.genChamferPathVertex({five}, 3, true, KeepOrder, 0.0, 0.0, 0.0, 0.0, 0.0f);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(glm::dvec2(along[i].x, along[i].y), five.points[i]);

    // A non-zero offset rings the region and replaces the first contour lines.
    const std::vector<PathVertex> offset = helper.genChamferPathVertex(
        {square(0, 0, 10)}, 3, true, KeepOrder, 0.0, 0.0, -1.0, 0.0, 0.0f);
    EXPECT_NE(helper.firstClines, (Utility::RingList{{{7, 7}}}));
    Points ring;
    for (const PathVertex& v : offset)
        ring.emplace_back(v.x, v.y);
    // An offset of -1 moves each side of the 10-wide square inwards to [1, 9], with sharp corners.
    EXPECT_TRUE(enginetest::sameRing(ring, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}));
    EXPECT_EQ(rapidsOf(offset).size(), 1u);
}

} // namespace

// Two helpers go through the same two layers, one by each entry point, for each of the four pass
// types.
TEST(OffsetPasses, AppendingLeavesTheHelperAsTheReturnedPassesDo)
{
    // appendOffsetPathVertex is genOffsetPathVertex without the returned
    // copy: after a first layer, both append the same vertices and G-code
    // lines for every member, and the copy is what was appended.
    const std::vector<glm::polygon> region{square(0, 0, 10), enginetest::squareClockwise(4, 4, 2)};
    for (const int type : {3, 2, 1, 0}) {
        OffsetCall c;
        c.type = type;
        c.stepover = 1.5;
        // Profiles go outwards and pockets inwards, so that every type has something to cut.
        c.offset = type == 3 ? 0.5 : -0.5;
        PathHelper returning;
        PathHelper appending;
        // First layer, result not needed. It fills the helper, so that a second call returning the
        // whole list instead of its own part would be noticed.
        generic(returning, region, c);
        // Must name the same arguments in the same order as generic(), or the two helpers would
        // differ for that reason alone.
        appending.appendOffsetPathVertex(region, c.type, c.useRamping, false, c.lineAngle,
                                         c.stepover, c.offset, c.positionOffset, 0.0f,
                                         c.rampDistance, c.rampAngle, c.rampAngle, 0.0f,
                                         c.layerStep, c.direction, c.order);
        // A count and not an iterator, as appending the second layer may move the vector's
        // storage.
        const std::size_t first = returning.vertices.size();
        const std::vector<PathVertex> passes = generic(returning, region, c);
        appending.appendOffsetPathVertex(region, c.type, c.useRamping, false, c.lineAngle,
                                         c.stepover, c.offset, c.positionOffset, 0.0f,
                                         c.rampDistance, c.rampAngle, c.rampAngle, 0.0f,
                                         c.layerStep, c.direction, c.order);
        // Two empty lists would compare equal, so the passes have to hold something first.
        ASSERT_FALSE(passes.empty()) << type;
        EXPECT_TRUE(samePasses(passes, std::vector<PathVertex>(returning.vertices.begin() + first,
                                                               returning.vertices.end())))
            << type;
        EXPECT_TRUE(samePasses(appending.vertices, returning.vertices)) << type;
        // Where a type writes no G-code both lists are empty, and neither entry point may add a
        // line the other lacks.
        EXPECT_EQ(appending.gcodeLines, returning.gcodeLines) << type;
    }
}
