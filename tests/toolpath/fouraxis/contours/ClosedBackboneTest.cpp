// The middle stage's closed backbone contours.

#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/ContourPlanners.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/AtomReachability.h"
#include "toolpath/fouraxis/contours/BackboneDirections.h"
#include "toolpath/fouraxis/contours/BackboneReachability.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

namespace backboneKit = brenwick::test::fouraxis;

// Turns a planning run into the text of the exception it throws, so one comparison checks both
// that it threw and why. A run that returns normally gives an empty string, which matches none of
// the expected messages and so fails the check. Only types derived from std::exception are caught;
// others go on to the test framework.
std::string backboneError(const FourAxisContours::MiddlePlanner& planner,
                          const LayerContourMap& closed, const LayerContourMap& safe,
                          glm::vec3 normal)
{
    try {
        planner.ComputeClosedBackboneContours(closed, safe, normal);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Swaps the report sink for one that collects the text in lines, and puts the former sink back
// afterwards. The lambda holds this, so the sink must not outlive the fixture; the destructor body
// runs before the members are destroyed, while lines still exists.
class QuietReports : public ::testing::Test
{
protected:
    QuietReports()
    {
        previous_ = FourAxis::SetReportSink(
            [this](FourAxis::ReportStream, const std::string& text) { lines.push_back(text); });
    }
    ~QuietReports() override { FourAxis::SetReportSink(previous_); }
    std::vector<std::string> lines;

private:
    FourAxis::ReportSink previous_;
};

using ClosedBackboneMiddle = QuietReports;

// Makes an atom by hand, without the sampling step. Its edge shrinks to the contact point and the
// tool point sits half a unit out along the normal. A reachable atom gets all 72 directions,
// whatever its normal; an unreachable one keeps its arcs empty.
FourAxisContours::ContourAtom backboneAtom(glm::vec3 contact, glm::vec3 normal, bool reachable)
{
    FourAxisContours::ContourAtom atom;
    atom.contactPoint = contact;
    atom.toolPoint = contact + 0.5f * normal;
    atom.startPoint = contact;
    atom.endPoint = contact;
    atom.normal = normal;
    if (reachable) {
        FourAxisContours::DirectionFlags flags{};
        for (int k = 0; k < 72; ++k)
            flags[std::size_t(k)] = true;
        atom.arcs = FourAxisContours::DirectionArcsFromFlags(flags);
    }
    return atom;
}

TEST_F(ClosedBackboneMiddle, Messages)
{
    const FourAxisContours::MiddlePlanner planner =
        backboneKit::middlePlanner(1.0f, 0.5f, 0.5f, 10.0f);
    const LayerContourMap squares{{0, {backboneKit::rectangleContour(0, 0, 10, 10, 0)}},
                                  {1, {backboneKit::rectangleContour(0, 0, 10, 10, 1)}}};
    // Either map being empty gives the same message, so the text does not tell which one it was.
    EXPECT_EQ(backboneError(planner, squares, {}, {0, 0, 1}), "Closed backbone contours are empty");
    EXPECT_EQ(backboneError(planner, {}, squares, {0, 0, 1}), "Closed backbone contours are empty");
    EXPECT_EQ(backboneError(planner, squares, squares, {0, 0, 0}),
              "sliceNormal cannot be the zero vector");
    // The map has an entry for layer 0, so it is not empty, but there is no point in it.
    EXPECT_EQ(backboneError(planner, {{0, {{}}}}, squares, {0, 0, 1}),
              "Closed backbone contours contain no points");
    // No safe layer of the same index: nothing is left.
    EXPECT_EQ(backboneError(planner, squares, {{7, squares.at(0)}}, {0, 0, 1}),
              "Closed contours produced no valid backbone layers");
    // Matching indices are not enough: safe layers without contours drop their closed layers just
    // as absent ones do.
    EXPECT_EQ(backboneError(planner, squares, {{0, {}}, {1, {}}}, {0, 0, 1}),
              "Closed contours produced no valid backbone layers");
    // Refused input must leave the sink untouched; the completion line belongs to runs that
    // succeed.
    EXPECT_TRUE(lines.empty());
}

TEST_F(ClosedBackboneMiddle, ConvexLayersGiveOneClosedSegmentEach)
{
    const FourAxisContours::MiddlePlanner planner =
        backboneKit::middlePlanner(1.0f, 0.5f, 0.5f, 10.0f);
    LayerContourMap closed, safe;
    for (int k = 0; k < 6; ++k) {
        closed[k] = {backboneKit::rectangleContour(0, 0, 10, 10, float(k))};
        safe[k] = {backboneKit::rectangleContour(-0.5f, -0.5f, 10.5f, 10.5f, float(k))};
    }
    closed[9] = closed[0]; // no safe layer 9: dropped
    const FourAxisContours::PlanningResult result =
        planner.ComputeClosedBackboneContours(closed, safe, {0, 0, 1});
    // Seven closed layers go in and six come out. The dropped one raises no error, because other
    // layers remain.
    ASSERT_EQ(result.layers.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_EQ(result.layer_segments[i].size(), 1u);
        const FourAxisContours::MdsSegment& segment = result.layer_segments[i][0];
        EXPECT_TRUE(segment.closed_loop);
        // A closed loop holds as many atoms as its contour, so the first atom is not repeated at
        // the end.
        EXPECT_EQ(segment.atoms.size(), result.layers[i].contours[0].size());
        EXPECT_EQ(result.layer_stats[i].unmachinable, 0u);
        EXPECT_EQ(result.layer_stats[i].path_segments, 1u);
        EXPECT_EQ(result.layer_stats[i].raw_path_segments, 1u);
        EXPECT_EQ(result.layer_stats[i].filtered_short_segments, 0u);
        // One direction per atom, pointing out of the square.
        for (std::size_t a = 0; a < segment.atoms.size(); ++a) {
            // The two lists run in step: arcs[a] belongs to the atom whose index in the contour is
            // atoms[a].
            const FourAxisContours::DirectionArc& arc = segment.arcs[a];
            ASSERT_EQ(arc.directions.Count(), 1);
            // Direction k points at k times 5 degrees, from +x towards +y: pi / 36 is 5 degrees,
            // so index 18 is 90 degrees.
            const float angle = float(arc.directions.Lowest()) * float(Math::kPi / 36.0);
            const glm::vec3& normal =
                result.layers[i].contours[0][std::size_t(segment.atoms[a])].normal;
            EXPECT_GT(std::cos(angle) * normal.x + std::sin(angle) * normal.y, 0.0f);
            // A single direction is one step wide, pi / 36 or about 0.08727 radians, not zero.
            EXPECT_NEAR(arc.width, 0.0872664675f, 1e-7f);
        }
    }
    ASSERT_EQ(lines.size(), 1u);
    // A search with rfind from position 0 can match only at the start, so this is a prefix test.
    // The time varies from run to run, so only the fixed words around it are compared.
    EXPECT_EQ(lines[0].rfind("Closed-backbone MDS complete: 6 layers in ", 0), 0u);
    EXPECT_NE(lines[0].find(" s (build "), std::string::npos);
}

TEST_F(ClosedBackboneMiddle, OpenRunsBetweenUnreachableAtoms)
{
    FourAxisContours::LayerAtoms layer;
    layer.layer = 3;
    // Sets the atoms evenly on a circle of radius 5, numbered counter-clockwise, with normals
    // pointing outwards. Reachability comes from the flags alone, so the expected runs can be read
    // off the lists below.
    const auto ring = [](std::vector<bool> reachable) {
        std::vector<FourAxisContours::ContourAtom> atoms;
        for (std::size_t i = 0; i < reachable.size(); ++i) {
            const float a = float(i) * float(2.0 * Math::kPi) / float(reachable.size());
            const glm::vec3 normal(std::cos(a), std::sin(a), 0.0f);
            atoms.push_back(backboneAtom(5.0f * normal, normal, reachable[i]));
        }
        return atoms;
    };
    // A contour is cyclic, so a run may pass its end. In the first ring only atom 2 is out of
    // reach: the run starts at 3 and goes 3, 4, 5, 0, 1. In the second, atom 6 keeps atom 0 apart
    // from atoms 4 and 5, and the runs of one atom give no segment.
    layer.contours = {ring({true, true, false, true, true, true}),         // one open run of 5
                      ring({true, false, true, false, true, true, false}), // runs of 1, 1, 2
                      ring({true}),                                        // too short
                      ring({false, false})};
    std::uint64_t unmachinable = 0;
    const std::vector<FourAxisContours::MdsSegment> segments =
        FourAxisContours::BuildClosedBackboneSegments(layer, unmachinable);
    // Unreachable atoms count even in a ring that gives no segment: 1 + 3 + 0 + 2 = 6. Reachable
    // atoms left out because their run is too short are not added.
    EXPECT_EQ(unmachinable, 1u + 3u + 2u);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].atoms, (std::vector<std::int32_t>{3, 4, 5, 0, 1}));
    EXPECT_FALSE(segments[0].closed_loop);
    EXPECT_EQ(segments[0].contour, 0);
    EXPECT_EQ(segments[0].layer, 3);
    EXPECT_EQ(segments[1].atoms, (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(segments[1].contour, 1);
    // Free to take any direction, the atoms 60 degrees apart keep one: a
    // turn costs more than facing away from the normal.
    for (const FourAxisContours::MdsSegment& segment : segments)
        for (const FourAxisContours::DirectionArc& arc : segment.arcs) {
            EXPECT_EQ(arc.directions.Count(), 1);
            EXPECT_EQ(arc.directions, segment.arcs[0].directions);
        }
}

TEST_F(ClosedBackboneMiddle, CollisionEdgesOfSafeThenClosedContours)
{
    const std::vector<glm::vec3> square = backboneKit::rectangleContour(0, 0, 4, 4, 2);
    std::vector<glm::vec3> repeated = square;
    repeated.push_back(square.front());
    // The first corner now stands twice at the start and once more at the end. Both kinds of
    // repeat must go, or edges of zero length would join the four real ones.
    repeated.insert(repeated.begin() + 1, square[0]);
    const std::vector<glm::vec3> twoPoints{{0, 0, 2}, {1, 0, 2}, {0, 0, 2}};
    const FourAxisContours::LayerAtoms edges =
        FourAxisContours::BackboneCollisionEdges(4, {repeated, twoPoints}, {square});
    // Without its closing repeat, twoPoints has two points left and gives no contour, so the
    // closed square follows directly at index 1.
    ASSERT_EQ(edges.contours.size(), 2u);
    EXPECT_EQ(edges.contours[0].size(), 4u);
    EXPECT_EQ(edges.contours[1].size(), 4u);
    // The last edge runs back to the first corner, although the repeated closing point was
    // removed.
    EXPECT_EQ(edges.contours[0][3].endPoint, square[0]);
    EXPECT_EQ(edges.contours[0][0].normal, glm::vec3(0.0f));
    // The height is the z of the points, 2, and not the first argument, 4.
    EXPECT_EQ(edges.height, 2.0f);
}

TEST_F(ClosedBackboneMiddle, NearEdgesCountOnlyOutsideTheExclusionSphere)
{
    // Spacing 1, tip 0.5: exclusion 1.5, margin 0.5. The atom faces +y.
    const FourAxisContours::MiddlePlanner planner =
        backboneKit::middlePlanner(1.0f, 0.5f, 0.5f, 10.0f);
    // Runs one atom against one edge and joins the resulting arcs into a single set. The atom
    // starts without arcs, so the set holds just what the call found.
    const auto reachableWith = [&](std::vector<glm::vec3> edge) {
        FourAxisContours::LayerAtoms layer;
        layer.contours = {{backboneAtom({0, 0, 0}, {0, 1, 0}, false)}};
        FourAxisContours::LayerAtoms collision;
        FourAxisContours::ContourAtom e;
        e.startPoint = edge[0];
        e.endPoint = edge[1];
        collision.contours = {{e}};
        FourAxisContours::ComputeBackboneReachability(layer, collision, planner);
        FourAxisContours::DirectionSet reachable;
        for (const auto& arc : layer.contours[0][0].arcs)
            reachable |= arc.directions;
        return reachable;
    };
    // Wholly inside the sphere: ignored, though it crosses the probe.
    const FourAxisContours::DirectionSet inside = reachableWith({{-0.3f, 1, 0}, {0.3f, 1, 0}});
    EXPECT_EQ(inside.Count(), 35);
    // The same bar beyond the sphere gets the cutter test and blocks.
    EXPECT_FALSE(reachableWith({{-0.3f, 2, 0}, {0.3f, 2, 0}}).Test(18));
    // A long near edge: only its ends outside the sphere count, so straight
    // up is clear and a slanted probe passing them is not.
    const FourAxisContours::DirectionSet cut = reachableWith({{-3, 1, 0}, {3, 1, 0}});
    EXPECT_TRUE(cut.Test(18));
    EXPECT_FALSE(cut.Test(6));

    // A direction whose dot product with the normal is exactly 1e-4 is not reachable.
    FourAxisContours::LayerAtoms grazing;
    const glm::vec3 normal(1e-4f, -std::sqrt(1.0f - 1e-8f), 0.0f);
    grazing.contours = {{backboneAtom({0, 0, 0}, normal, false)}};
    // With no collision edges only the normal test can refuse a direction. Direction 0 is +x,
    // whose dot product is the normal's x, 1e-4; direction 71 is at -5 degrees and gets about
    // 0.087.
    FourAxisContours::ComputeBackboneReachability(grazing, FourAxisContours::LayerAtoms{}, planner);
    FourAxisContours::DirectionSet reachable;
    for (const auto& arc : grazing.contours[0][0].arcs)
        reachable |= arc.directions;
    EXPECT_FALSE(reachable.Test(0));
    EXPECT_TRUE(reachable.Test(71));
}

TEST_F(ClosedBackboneMiddle, SameResultAtOneAndFourThreads)
{
    LayerContourMap closed, safe;
    for (int k = 0; k < 10; ++k) {
        const float z = float(k);
        // A block with a notch 1 wide and 8 deep, open at the top, so that some atoms are
        // reachable and others are not.
        closed[k] = {{{0, 0, z},
                      {10, 0, z},
                      {10, 10, z},
                      {5.5f, 10, z},
                      {5.5f, 2, z},
                      {4.5f, 2, z},
                      {4.5f, 10, z},
                      {0, 10, z}}};
        safe[k] = closed[k];
    }
    const FourAxisContours::MiddlePlanner planner =
        backboneKit::middlePlanner(0.5f, 0.4f, 0.8f, 15.0f);
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const FourAxisContours::PlanningResult one =
        planner.ComputeClosedBackboneContours(closed, safe, {0, 0, 1});
    omp_set_num_threads(4);
    const FourAxisContours::PlanningResult four =
        planner.ComputeClosedBackboneContours(closed, safe, {0, 0, 1});
    // Restored before the first ASSERT, since a failing ASSERT leaves the function and later tests
    // would keep running with four threads.
    omp_set_num_threads(threads);
    ASSERT_EQ(one.layers.size(), four.layers.size());
    std::uint64_t unmachinable = 0;
    for (std::size_t i = 0; i < one.layers.size(); ++i) {
        // The counts must agree before the loops below index both results with the same s.
        ASSERT_EQ(one.layer_segments[i].size(), four.layer_segments[i].size());
        for (std::size_t s = 0; s < one.layer_segments[i].size(); ++s) {
            EXPECT_EQ(one.layer_segments[i][s].atoms, four.layer_segments[i][s].atoms);
            EXPECT_EQ(one.layer_segments[i][s].closed_loop, four.layer_segments[i][s].closed_loop);
            for (std::size_t a = 0; a < one.layer_segments[i][s].arcs.size(); ++a)
                EXPECT_EQ(one.layer_segments[i][s].arcs[a].directions,
                          four.layer_segments[i][s].arcs[a].directions);
        }
        unmachinable += one.layer_stats[i].unmachinable;
    }
    // Makes sure the shape does its work: without unreachable atoms the comparison would never
    // meet a contour that has some.
    EXPECT_GT(unmachinable, 0u); // the narrow notch's floor is out of reach
}

} // namespace
