// The finishing backbone's segments, cutting directions, transitions and
// split.

#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/ContourPlanners.h"
#include "toolpath/fouraxis/contours/AtomReachability.h"
#include "toolpath/fouraxis/contours/BackboneReachability.h"
#include "toolpath/fouraxis/contours/BackboneSplit.h"
#include "toolpath/fouraxis/contours/BackboneTransition.h"
#include "toolpath/fouraxis/contours/CuttingDirection.h"
#include "toolpath/fouraxis/contours/FinishBackboneSegments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace finishKit = brenwick::test::fouraxis;

// Five degrees in radians, the pitch of the 72 directions. Direction k is centred on k * kStep, so
// 18 is +y, 36 is -x and 54 is -y.
constexpr float kStep = 0.0872664675f;

// Builds an arc by hand from direction numbers. The list must not be empty, since its first entry
// sets the start. The width counts entries, so start and width describe the flags when the numbers
// follow one another round the circle: {70, 71, 0, 1, 2} starts at 347.5 degrees and is 25 degrees
// wide.
FourAxisContours::DirectionArc backboneArc(std::vector<int> directions)
{
    FourAxisContours::DirectionArc arc;
    for (const int k : directions)
        arc.directions.Set(k);
    // The arc starts half a step before the centre of its first direction. Adding a full turn
    // before fmod keeps the result from going negative: direction 0 gives -2.5 degrees, stored as
    // 357.5.
    arc.start =
        std::fmod(float(directions.front()) * kStep - kStep / 2 + Math::kTwoPiF, Math::kTwoPiF);
    arc.width = float(directions.size()) * kStep;
    return arc;
}

// An arc made from this list leaves an atom free to take any direction.
std::vector<int> allDirections()
{
    std::vector<int> all;
    for (int k = 0; k < 72; ++k)
        all.push_back(k);
    return all;
}

// An atom at toolPoint whose normal has the given angle (degrees), reachable
// from every direction when reachable.
FourAxisContours::ContourAtom finishAtom(glm::vec3 toolPoint, float normalDeg,
                                         bool reachable = true)
{
    FourAxisContours::ContourAtom atom;
    const float a = normalDeg * float(Math::kPi / 180.0);
    atom.normal = {std::cos(a), std::sin(a), 0.0f};
    atom.toolPoint = toolPoint;
    // The contact lies 0.1 behind the tool point, against the normal. Start and end coincide with
    // it, so the atom has no length of its own.
    atom.contactPoint = toolPoint - 0.1f * atom.normal;
    atom.startPoint = atom.endPoint = atom.contactPoint;
    // Without this step arcs stays empty, and that is how the tests mark an atom as unreachable.
    if (reachable) {
        FourAxisContours::DirectionFlags flags{};
        flags.fill(true);
        atom.arcs = FourAxisContours::DirectionArcsFromFlags(flags);
    }
    return atom;
}

// n atoms round a circle of radius r, normals pointing out.
std::vector<FourAxisContours::ContourAtom> finishRing(std::vector<bool> reachable, float r = 5.0f)
{
    // Atom i sits at the same angle as its normal, 360 / n degrees after the one before. The ring
    // is not repeated at the end: the step from the last atom to the first is implied. An empty
    // list gives no atoms.
    std::vector<FourAxisContours::ContourAtom> atoms;
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        const float deg = 360.0f * float(i) / float(reachable.size());
        const float a = deg * float(Math::kPi / 180.0);
        atoms.push_back(finishAtom({r * std::cos(a), r * std::sin(a), 0}, deg, reachable[i]));
    }
    return atoms;
}

// Checks that the arc has been narrowed to a single direction, one step wide, and returns its
// number. The lowest set direction is the chosen one only because the count is 1.
int directionOf(const FourAxisContours::DirectionArc& arc)
{
    EXPECT_EQ(arc.directions.Count(), 1);
    EXPECT_NEAR(arc.width, kStep, 1e-7f);
    return arc.directions.Lowest();
}

// Puts all atoms of one contour into a closed segment, in contour order. If arcs is given it must
// hold at least one entry per atom, as it is read by atom index; if empty, each atom may take all
// 72 directions.
FourAxisContours::MdsSegment wholeSegment(const FourAxisContours::LayerAtoms& layer,
                                          std::size_t contour,
                                          std::vector<FourAxisContours::DirectionArc> arcs = {})
{
    FourAxisContours::MdsSegment segment;
    segment.layer = layer.layer;
    segment.contour = std::int32_t(contour);
    for (std::size_t i = 0; i < layer.contours[contour].size(); ++i) {
        segment.atoms.push_back(std::int32_t(i));
        segment.arcs.push_back(arcs.empty() ? backboneArc(allDirections()) : arcs[i]);
    }
    segment.closed_loop = true;
    return segment;
}

// Takes a copy of a planner's parameters, so a test can change single fields and build its own
// planner from the result.
FourAxisContours::PlannerParameters backboneParameters(float spacing, bool fast)
{
    FourAxisContours::PlannerParameters p = finishKit::finishPlanner(spacing, 0.1f, 0).Parameters();
    p.fast_mode = fast;
    return p;
}

TEST(FinishBackbone, SegmentsOfEachContour)
{
    struct Case
    {
        const char* name;
        std::vector<bool> reachable;
        std::vector<std::vector<std::int32_t>> atoms;
        bool closed;
        std::uint64_t unreachable;
    };
    // A run may pass over the seam: with atom 2 unreachable the segment is 3, 4, 0, 1. A run of
    // one atom gives no segment, yet it is not counted as unreachable: in the fifth case atoms 0
    // and 5 stand alone and are dropped, while the count is 3, for atoms 1, 4 and 6.
    const std::vector<Case> cases{
        {"all reachable", {true, true, true, true, true}, {{0, 1, 2, 3, 4}}, true, 0},
        {"two atoms", {true, true}, {{0, 1}}, true, 0},
        {"one atom", {true}, {}, false, 0},
        {"one unreachable", {true, true, false, true, true}, {{3, 4, 0, 1}}, false, 1},
        {"runs of one and two", {true, false, true, true, false, true, false}, {{2, 3}}, false, 3},
        {"none reachable", {false, false, false}, {}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FourAxisContours::LayerAtoms layer;
        layer.layer = 7;
        // The empty contour in front must give no segment and must not shift the numbering, so the
        // ring is still reported as contour 1.
        layer.contours = {{}, finishRing(c.reachable)};
        // Three leftover segments and a count of 99 go in: the call must replace both, not add to
        // them.
        std::vector<FourAxisContours::MdsSegment> segments(3);
        std::uint64_t unreachable = 99;
        FourAxisContours::BuildClosedBackboneSegments(segments, layer, unreachable);
        EXPECT_EQ(unreachable, c.unreachable);
        ASSERT_EQ(segments.size(), c.atoms.size());
        for (std::size_t s = 0; s < segments.size(); ++s) {
            EXPECT_EQ(segments[s].atoms, c.atoms[s]);
            EXPECT_EQ(segments[s].closed_loop, c.closed);
            // Building a segment verifies nothing; these flags are set later, by the split.
            EXPECT_FALSE(segments[s].mesh_verified || segments[s].fast_verified);
            EXPECT_EQ(segments[s].layer, 7);
            EXPECT_EQ(segments[s].contour, 1);
            ASSERT_EQ(segments[s].arcs.size(), segments[s].atoms.size());
            for (const FourAxisContours::DirectionArc& arc : segments[s].arcs)
                directionOf(arc);
        }
    }
}

TEST(FinishBackbone, TurnsCostMoreOverShortSteps)
{
    // Two atoms whose normals are 30 degrees apart: close together they
    // share one direction, far apart each keeps to its normal.
    for (const bool open : {true, false})
        for (const float gap : {0.01f, 100.0f}) {
            SCOPED_TRACE(std::to_string(gap) + (open ? " open" : " closed"));
            FourAxisContours::LayerAtoms layer;
            layer.contours = {{finishAtom({0, 0, 0}, 0), finishAtom({gap, 0, 0}, 30)}};
            // The third atom is unreachable and breaks the loop, which leaves atoms 0 and 1 as an
            // open run. The closed variant has just the two atoms.
            if (open)
                layer.contours[0].push_back(finishAtom({gap / 2, -1, 0}, 0, false));
            std::vector<FourAxisContours::MdsSegment> segments;
            std::uint64_t unreachable = 0;
            FourAxisContours::BuildClosedBackboneSegments(segments, layer, unreachable);
            ASSERT_EQ(segments.size(), 1u);
            EXPECT_EQ(segments[0].closed_loop, !open);
            const int first = directionOf(segments[0].arcs[0]);
            const int second = directionOf(segments[0].arcs[1]);
            // The normals are six steps apart. Close atoms must agree exactly, while distant ones
            // must keep at least half of that difference, three steps.
            if (gap < 1.0f)
                EXPECT_EQ(first, second);
            else
                EXPECT_GE(second - first, 3);
        }
}

TEST(FinishBackbone, RunAssignmentKeepsToTheAllowedDirections)
{
    FourAxisContours::LayerAtoms layer;
    layer.layer = 2;
    layer.contours = {finishRing({true, true, true, true})};
    // The normal of atom 1 is at 90 degrees, direction 18, but its arc allows only 40 and 41. A
    // choice made from the normal or the neighbours alone would fall outside the arc.
    layer.contours[0][1].arcs = {backboneArc({40, 41})};
    std::vector<FourAxisContours::MdsSegment> segments;
    // A run of one atom adds nothing.
    FourAxisContours::AssignRunDirections(layer, 0, {0}, segments);
    EXPECT_TRUE(segments.empty());
    FourAxisContours::AssignRunDirections(layer, 0, {0, 1, 2}, segments);
    ASSERT_EQ(segments.size(), 1u);
    // Atom 3 is reachable but not in the run. The segment keeps to the atoms it was given and does
    // not close, although the contour is a ring.
    EXPECT_FALSE(segments[0].closed_loop);
    EXPECT_EQ(segments[0].atoms, (std::vector<std::int32_t>{0, 1, 2}));
    const int middle = directionOf(segments[0].arcs[1]);
    EXPECT_TRUE(middle == 40 || middle == 41);
}

// Returns the message of the runtime_error thrown, or an empty string if the directions were
// accepted. Other exception types pass through and fail the test.
std::string cuttingError(const FourAxisContours::LayerAtoms& layer,
                         const FourAxisContours::MdsSegment& segment)
{
    std::vector<FourAxisContours::MdsPose> poses;
    try {
        FourAxisContours::CheckCuttingDirection(poses, layer, segment, false,
                                                finishKit::finishPlanner(0.2f, 0.1f, 0), false);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

TEST(FinishBackbone, CuttingDirectionMustLookOutOfTheModel)
{
    FourAxisContours::LayerAtoms layer;
    layer.contours = {{finishAtom({0, 0, 0}, 0), finishAtom({1, 0, 0}, 0)}};
    FourAxisContours::MdsSegment segment;
    segment.atoms = {0, 1};
    // Both normals point along +x, so a direction looks out when it is less than 90 degrees from
    // +x. Direction 18 is exactly perpendicular and does not count, and 19 is at 95 degrees. Atom
    // 0 is fine, so the error comes from atom 1.
    segment.arcs = {backboneArc({0, 1}), backboneArc({18, 19})}; // 90 degrees and beyond
    EXPECT_EQ(cuttingError(layer, segment), "Cutting direction points into the model");
    // One usable direction in the arc is enough: 36 points straight into the model, but 17
    // remains.
    segment.arcs[1] = backboneArc({17, 36}); // 85 degrees looks out
    EXPECT_EQ(cuttingError(layer, segment), "");
    // These are 175, 180 and 185 degrees, so no direction in the arc is left to use.
    segment.arcs[1] = backboneArc({35, 36, 37});
    EXPECT_EQ(cuttingError(layer, segment), "Cutting direction points into the model");
}

TEST(FinishBackbone, SmoothingFollowsTheIterationCount)
{
    // A loop whose normals alternate 0 and 20 degrees: unsmoothed every
    // pose faces its normal, smoothed the 20-degree ones turn back.
    FourAxisContours::LayerAtoms layer;
    layer.contours = {{finishAtom({0, 0, 0}, 0), finishAtom({1, 0, 0}, 20),
                       finishAtom({2, 0, 0}, 0), finishAtom({3, 0, 0}, 20)}};
    // All 72 directions are allowed for each atom, so the arcs do not hold the smoothing back and
    // the iteration count alone makes the difference.
    const FourAxisContours::MdsSegment segment = wholeSegment(layer, 0);
    for (const int iterations : {0, 200}) {
        SCOPED_TRACE(iterations);
        FourAxisContours::PlannerParameters p = backboneParameters(0.2f, true);
        p.direction_smoothing_iterations = iterations;
        std::vector<FourAxisContours::MdsPose> poses;
        FourAxisContours::CheckCuttingDirection(poses, layer, segment, false,
                                                FourAxisContours::FinishPlanner(p), false);
        ASSERT_EQ(poses.size(), 4u);
        if (iterations == 0) {
            EXPECT_NEAR(poses[0].angle, 0.0f, 1e-6f);
            // Twenty degrees are four steps of five.
            EXPECT_NEAR(poses[1].angle, 4 * kStep, 1e-5f);
        } else {
            // In the loop each pose lies between two of the other kind, so they settle on the mean
            // of 0 and 20 degrees: 10 degrees, or two steps.
            for (const FourAxisContours::MdsPose& pose : poses)
                EXPECT_NEAR(pose.angle, 2 * kStep, 1e-5f);
        }
    }
}

TEST(FinishBackbone, CuttingPosesOfAWholeLoop)
{
    // A ring of 8: reversed, closed by walking back (its ends 45 degrees
    // apart), angles unwrapped across the seam.
    FourAxisContours::LayerAtoms layer;
    layer.layer = 4;
    layer.contours = {finishRing(std::vector<bool>(8, true))};
    FourAxisContours::MdsSegment segment = wholeSegment(layer, 0);
    // One direction per atom, nine steps or 45 degrees further each time, which is the angle of
    // its normal. With a single choice, smoothing has nothing to move.
    for (std::size_t i = 0; i < 8; ++i)
        segment.arcs[i] = backboneArc({int(i) * 9});
    FourAxisContours::PlannerParameters p = backboneParameters(0.2f, true);
    std::vector<FourAxisContours::MdsPose> poses;
    FourAxisContours::CheckCuttingDirection(poses, layer, segment, true,
                                            FourAxisContours::FinishPlanner(p), true);
    // Eight poses for atoms 7 down to 0, then seven for atoms 1 to 7 on the way back. Pose 7 is
    // therefore atom 0, and pose 14 is atom 7 again.
    ASSERT_EQ(poses.size(), 8u + 7u);
    EXPECT_EQ(poses[0].toolPoint, layer.contours[0][7].toolPoint);
    EXPECT_EQ(poses[14].toolPoint, poses[0].toolPoint);
    EXPECT_EQ(poses[7].toolPoint, layer.contours[0][0].toolPoint);
    // Atom 7 has direction 7 * 9 = 63, or 315 degrees. The unwrapped angle runs from there down to
    // 0 at atom 0 and does not jump by a full turn.
    EXPECT_NEAR(poses[0].unwrappedAngle, 63 * kStep, 1e-5f);
    EXPECT_NEAR(poses[7].unwrappedAngle, 0.0f, 1e-5f);
    EXPECT_EQ(poses[3].layer, 4);

    // Forwards with ends sharing a direction within 10 degrees: one copy of
    // the first pose closes it.
    for (std::size_t i = 0; i < 8; ++i) {
        layer.contours[0][i].normal = {1, 0, 0};
        // The arc spans the wrap from 71 to 0, with its middle on the normal at 0 degrees, so the
        // angles of first and last pose must be compared across the wrap.
        segment.arcs[i] = backboneArc({70, 71, 0, 1, 2});
    }
    FourAxisContours::CheckCuttingDirection(poses, layer, segment, false,
                                            FourAxisContours::FinishPlanner(p), true);
    // Eight poses and one closing copy. The vector still held 15 poses from the call before, so
    // the size also shows that it is refilled and not extended.
    ASSERT_EQ(poses.size(), 9u);
    EXPECT_EQ(poses[8].toolPoint, poses[0].toolPoint);
    EXPECT_NEAR(poses[8].unwrappedAngle, poses[0].unwrappedAngle, 1e-5f);
}

TEST(FinishBackbone, TaperedBallKeepsItsBallOnTheContact)
{
    // Variant 1 of a tapered ball: the tool point moves by the tip radius
    // times (normal - direction), so the ball centre stays on the normal.
    FourAxisContours::PlannerParameters p = finishKit::finishPlanner(0.2f, 0.5f, 2).Parameters();
    FourAxisContours::LayerAtoms layer;
    layer.contours = {{finishAtom({0, 0, 0}, 0), finishAtom({1, 0, 0}, 0)}};
    FourAxisContours::MdsSegment segment;
    segment.atoms = {0, 1};
    // Directions 45 degrees off the normal make the tool point shift; along the normal, normal -
    // direction would be zero and the test would show nothing.
    segment.arcs = {backboneArc({9}), backboneArc({9})}; // 45 degrees
    std::vector<FourAxisContours::MdsPose> poses;
    FourAxisContours::CheckCuttingDirection(poses, layer, segment, false,
                                            FourAxisContours::FinishPlanner(p), false);
    ASSERT_EQ(poses.size(), 2u);
    const glm::vec3 direction(std::cos(9 * kStep), std::sin(9 * kStep), 0.0f);
    // The tool point moves from the origin to 0.5 * ((1, 0) - (0.707, 0.707)) = (0.146, -0.354).
    // Adding 0.5 * direction = (0.354, 0.354) leads back to (0.5, 0), the centre on the normal.
    const glm::vec3 centre = poses[0].toolPoint + 0.5f * direction;
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);

    // The interpolated pose halfway keeps its ball centre on the line.
    FourAxisContours::MdsPose b = poses[1];
    b.toolDirection = {0, 1, 0};
    // Direction and both angles are changed together, as they describe the same pose: +y is
    // direction 18.
    b.angle = b.unwrappedAngle = 18 * kStep;
    // The tool point is worked back from the ball centre, which stays at (1.5, 0, 0), where it was
    // for atom 1.
    b.toolPoint = glm::vec3(1.5f, 0, 0) - 0.5f * b.toolDirection;
    FourAxisContours::MdsPose half;
    FourAxisContours::InterpolatePose(half, poses[0], b, 0, p.cutting_tool, 0.5f);
    const glm::vec3 halfCentre = half.toolPoint + 0.5f * half.toolDirection;
    // The centres are at x = 0.5 and 1.5, so halfway is 1.0, and the angle is (9 + 18) / 2 = 13.5
    // steps. Interpolating the tool points alone would take the centre off the line, because the
    // direction turns on the way.
    EXPECT_NEAR(halfCentre.x, 1.0f, 1e-5f);
    EXPECT_NEAR(halfCentre.y, 0.0f, 1e-5f);
    EXPECT_NEAR(half.angle, 13.5f * kStep, 1e-5f);
    FourAxisContours::MdsPose end;
    FourAxisContours::InterpolatePose(end, poses[0], b, 0, p.cutting_tool, 1.0f);
    // At parameter 1 the end pose must come back exactly, hence no tolerance.
    EXPECT_EQ(end.toolPoint, b.toolPoint);
}

// Poses along +x at the given gaps, every one facing direction 18 (+y), or
// the directions given.
FourAxisContours::LayerAtoms lineLayer(const std::vector<float>& gaps)
{
    // n gaps give n + 1 atoms, and no gaps give one. Positions are running sums, so a gap is the
    // length of the move between two neighbours.
    FourAxisContours::LayerAtoms layer;
    layer.contours.emplace_back();
    float x = 0.0f;
    layer.contours[0].push_back(finishAtom({x, 0, 0}, 90));
    for (const float gap : gaps) {
        x += gap;
        layer.contours[0].push_back(finishAtom({x, 0, 0}, 90));
    }
    return layer;
}

// Splits a single segment without collecting counters. The fast mode tests pass an empty tree, so
// length and turn of the moves decide there.
std::vector<FourAxisContours::MdsSegment> splitOf(const FourAxisContours::LayerAtoms& layer,
                                                  const FourAxisContours::MdsSegment& segment,
                                                  const FourAxisContours::PlannerParameters& p,
                                                  const FourAxisContours::AtomTree& tree)
{
    std::vector<FourAxisContours::MdsSegment> pieces;
    FourAxisContours::SplitBackboneSegments(
        pieces, layer, {segment}, FourAxisContours::FinishPlanner(p), tree, nullptr, nullptr);
    return pieces;
}

TEST(FinishBackbone, FastModeSplitsAtLongOrTurningMoves)
{
    struct Case
    {
        const char* name;
        float spacing;
        std::vector<float> gaps;
        std::vector<int> directions; // per atom, empty: all 18
        std::vector<std::vector<std::int32_t>> pieces;
        bool closed; // of the last piece
    };
    // A move passes up to 0.5 or twice the spacing, whichever is larger: at 0.2 a gap of 0.51
    // splits, at 0.4 a gap of 0.8 passes and 0.81 splits. A turn of one step passes and one of two
    // steps splits. A piece left with one atom is dropped, so when all moves fail nothing remains.
    const std::vector<Case> cases{
        // Unsplit, but the way back from the last pose is too long.
        {"within 0.5", 0.2f, {0.5f, 0.5f, 0.5f}, {}, {{0, 1, 2, 3}}, false},
        {"over 0.5", 0.2f, {0.5f, 0.51f, 0.5f}, {}, {{0, 1}, {2, 3}}, false},
        {"twice the spacing", 0.4f, {0.8f, 0.79f, 0.81f}, {}, {{0, 1, 2}}, false},
        {"first move fails", 0.2f, {0.6f, 0.2f, 0.2f}, {}, {{1, 2, 3}}, false},
        {"last move fails", 0.2f, {0.2f, 0.2f, 0.6f}, {}, {{0, 1, 2}}, false},
        {"every move fails", 0.2f, {1.0f, 1.0f}, {}, {}, false},
        // Unsplit and the way back short and one step round: still closed.
        {"one step turn", 0.2f, {0.1f, 0.1f, 0.1f}, {18, 19, 18, 17}, {{0, 1, 2, 3}}, true},
        {"two step turn", 0.2f, {0.1f, 0.1f, 0.1f}, {18, 20, 20, 20}, {{1, 2, 3}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FourAxisContours::LayerAtoms layer = lineLayer(c.gaps);
        FourAxisContours::MdsSegment segment;
        for (std::size_t i = 0; i < layer.contours[0].size(); ++i) {
            segment.atoms.push_back(std::int32_t(i));
            // An arc with one direction fixes the pose, so the turn between two atoms is exactly
            // the difference of their numbers.
            segment.arcs.push_back(backboneArc({c.directions.empty() ? 18 : c.directions[i]}));
        }
        // Goes in as closed for all cases, so an open result shows that the split itself cleared
        // the flag.
        segment.closed_loop = true;
        const std::vector<FourAxisContours::MdsSegment> pieces = splitOf(
            layer, segment, backboneParameters(c.spacing, true), FourAxisContours::AtomTree{});
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_EQ(pieces[k].atoms, c.pieces[k]);
            // Arcs run parallel to atoms and must be cut at the same places.
            EXPECT_EQ(pieces[k].arcs.size(), pieces[k].atoms.size());
            EXPECT_EQ(pieces[k].closed_loop, c.closed && k + 1 == pieces.size());
            EXPECT_TRUE(pieces[k].fast_verified);
            EXPECT_FALSE(pieces[k].mesh_verified);
        }
    }
}

TEST(FinishBackbone, ClosedLoopSurvivesOnlyUnsplitAndClearRound)
{
    // A narrow loop out and back along +x, every atom facing +y, 0.4 mm
    // apart: every move passes, the way back from the last atom too.
    FourAxisContours::LayerAtoms layer;
    layer.contours.emplace_back();
    // The loop ends at x = 0.4, so the way back to x = 0 is 0.4 long and within the 0.5 limit.
    for (const float x : {0.0f, 0.4f, 0.8f, 1.2f, 0.8f, 0.4f})
        layer.contours[0].push_back(finishAtom({x, 0, 0}, 90));
    std::vector<FourAxisContours::MdsSegment> segments;
    std::uint64_t unreachable = 0;
    FourAxisContours::BuildClosedBackboneSegments(segments, layer, unreachable);
    ASSERT_EQ(segments.size(), 1u);
    ASSERT_TRUE(segments[0].closed_loop);
    std::vector<FourAxisContours::MdsSegment> pieces =
        splitOf(layer, segments[0], backboneParameters(0.2f, true), FourAxisContours::AtomTree{});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces[0].closed_loop);
    EXPECT_EQ(pieces[0].atoms.size(), 6u);

    // Pull one atom out: the split pieces are open.
    layer.contours[0][3].toolPoint.x = 3.0f;
    // The segment refers to its atoms by index, so it sees the moved atom without being built
    // again. Both moves at atom 3 are now 3.0 - 0.8 = 2.2 long, and the atom is left alone.
    pieces =
        splitOf(layer, segments[0], backboneParameters(0.2f, true), FourAxisContours::AtomTree{});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].atoms, (std::vector<std::int32_t>{0, 1, 2}));
    // The move from atom 5 to atom 0 is still short, but the two pieces are not joined across the
    // seam.
    EXPECT_EQ(pieces[1].atoms, (std::vector<std::int32_t>{4, 5}));
    EXPECT_FALSE(pieces[0].closed_loop || pieces[1].closed_loop);

    // A ring of 72 atoms 5 degrees apart: its poses turn once round, and the
    // way back from the last to the first is one more 5-degree step on, not
    // the whole turn unwound, so the ring stays closed.
    layer.contours = {finishRing(std::vector<bool>(72, true), 5.0f)};
    // At radius 5, neighbours 5 degrees apart are 2 * 5 * sin(2.5 degrees) = 0.436 apart, inside
    // the 0.5 limit. The old segments are replaced, hence exactly one afterwards.
    FourAxisContours::BuildClosedBackboneSegments(segments, layer, unreachable);
    ASSERT_EQ(segments.size(), 1u);
    pieces =
        splitOf(layer, segments[0], backboneParameters(0.2f, true), FourAxisContours::AtomTree{});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].atoms.size(), 72u);
    EXPECT_TRUE(pieces[0].closed_loop);
    // Pull the first atom out: dropped, and the rest is open.
    layer.contours[0][0].toolPoint *= 1.2f;
    // The first atom now lies at radius 6, at least 1 from its neighbours, so both the move away
    // from it and the way back to it fail.
    pieces =
        splitOf(layer, segments[0], backboneParameters(0.2f, true), FourAxisContours::AtomTree{});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].atoms.size(), 71u);
    EXPECT_EQ(pieces[0].atoms.front(), 1);
    EXPECT_FALSE(pieces[0].closed_loop);
}

TEST(FinishBackbone, WallBetweenPosesSplitsOutsideFastMode)
{
    // Two poses 2 mm apart facing +y, without a mesh: a material edge
    // standing across the move between them blocks it, one beside it not.
    const FourAxisContours::LayerAtoms layer = lineLayer({1.0f, 1.0f});
    // The poses stand at x = 0, 1 and 2. Moves of length 1 would be split in fast mode at this
    // spacing; here they pass unless material is in the way.
    FourAxisContours::MdsSegment segment;
    segment.atoms = {0, 1, 2};
    segment.arcs = {backboneArc({18}), backboneArc({18}), backboneArc({18})};
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        // At 1.5 the wall stands between atoms 1 and 2; at 9.0 it is well past the last atom.
        const float x = blocked ? 1.5f : 9.0f;
        // The wall is 0.1 thick and reaches from y = 1 to y = 6. The tool points move along y = 0
        // below it, so it is the tool above the tip, facing +y, that meets it.
        const FourAxisContours::LayerAtoms material = FourAxisContours::BackboneCollisionEdges(
            0, {{{x, 1, 0}, {x + 0.1f, 1, 0}, {x + 0.1f, 6, 0}, {x, 6, 0}}}, {});
        FourAxisContours::AtomTree tree;
        FourAxisContours::BuildAtomTree(tree, material);
        FourAxisContours::CollisionTreeCounters counters;
        std::vector<FourAxisContours::MdsSegment> pieces;
        FourAxisContours::SplitBackboneSegments(
            pieces, layer, {segment},
            FourAxisContours::FinishPlanner(backboneParameters(0.2f, false)), tree, nullptr,
            &counters);
        // Shows that the tree was really searched; without this, the unblocked case could pass
        // with no collision check at all.
        EXPECT_GT(counters.visitedNodes, 0u);
        if (blocked) {
            ASSERT_EQ(pieces.size(), 1u);
            // The move from 0 to 1 is clear and the one from 1 to 2 is blocked. Atom 2 is then
            // alone and makes no piece.
            EXPECT_EQ(pieces[0].atoms, (std::vector<std::int32_t>{0, 1}));
        } else {
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_EQ(pieces[0].atoms.size(), 3u);
        }
        // No mesh and not fast: checked by neither.
        EXPECT_FALSE(pieces[0].mesh_verified || pieces[0].fast_verified);
    }
}

} // namespace
