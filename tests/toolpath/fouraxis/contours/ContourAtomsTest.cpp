// Atoms of a layer: compensation, sampling, nearest contour points, normals.

#include "toolpath/fouraxis/contours/ContourAtoms.h"
#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"
#include "tests/support/fouraxis/ContourPlanners.h"
#include "toolpath/fouraxis/contours/ContourSegmentTree.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

namespace atomKit = brenwick::test::fouraxis;

std::size_t atomCount(const FourAxisContours::LayerAtoms& layer)
{
    std::size_t n = 0;
    for (const auto& contour : layer.contours)
        n += contour.size();
    return n;
}

// The perimeter and vertex count of the compensation the atoms start from.
std::pair<double, std::size_t> compensated(const std::vector<glm::vec3>& contour, double tip)
{
    // Repeats the compensation with the offset and arc settings the expected counts rest on: the
    // tip radius plus 0.002, with round joins. If those settings change in the atom builder they
    // must change here too, or the counts drift apart.
    Clipper2Lib::PathD path;
    for (const glm::vec3& p : contour)
        path.push_back({p.x, p.y});
    const Clipper2Lib::PathsD out =
        Clipper2Lib::InflatePaths({path}, tip + 0.002, Clipper2Lib::JoinType::Round,
                                  Clipper2Lib::EndType::Polygon, 2.0, 6, 0.0005);
    double perimeter = 0.0;
    // Only the first path is measured, which suits a single convex outline. With no path at all,
    // at(0) throws instead of reading past the end.
    for (std::size_t i = 0; i < out.at(0).size(); ++i) {
        const auto& a = out[0][i];
        const auto& b = out[0][(i + 1) % out[0].size()];
        // Coordinates are rounded to float before the lengths are taken, as they are when held in
        // a glm::vec3.
        perimeter += std::hypot(float(b.x) - float(a.x), float(b.y) - float(a.y));
    }
    return {perimeter, out[0].size()};
}

TEST(ContourAtoms, EmptyAndDegenerateLayersGiveNoAtoms)
{
    const FourAxisContours::MiddlePlanner planner = atomKit::middlePlanner(1.0f, 0.5f);
    FourAxisContours::LayerAtoms layer;
    // Stale height and contours go in on purpose: the build must clear them, not add to them.
    layer.height = 7.0f;
    layer.contours.resize(2);
    // Nonzero starting values show that the times are added to what the caller already has and not
    // set afresh.
    double sampling = 1.0, mapping = 2.0;
    FourAxisContours::BuildLayerAtoms(layer, 12, {}, planner, &sampling, &mapping);
    EXPECT_EQ(layer.layer, 12);
    EXPECT_EQ(layer.height, 0.0f);
    EXPECT_TRUE(layer.contours.empty());
    EXPECT_GE(sampling, 1.0);
    EXPECT_GE(mapping, 2.0);

    // Repeats within 1e-8 and a closing point within 1e-6 go; two distinct
    // points are left, which gives nothing.
    const std::vector<glm::vec3> twoPoints{
        {0, 0, 1}, {0, 0, 1}, {5, 0, 1}, {5, 1e-9f, 1}, {1e-7f, 0, 1}};
    // The second point repeats the first, the fourth repeats the third and the fifth closes the
    // loop, leaving (0, 0) and (5, 0). The empty contour beside them is passed over, and the
    // timers may be null.
    FourAxisContours::BuildLayerAtoms(layer, 3, {twoPoints, {}}, planner, nullptr, nullptr);
    EXPECT_TRUE(layer.contours.empty());
}

TEST(ContourAtoms, SampleCounts)
{
    // A perimeter under three spacings still gives three atoms.
    const std::vector<glm::vec3> small = atomKit::rectangleContour(0, 0, 0.1f, 0.1f, 2.0f);
    FourAxisContours::LayerAtoms layer;
    // The offset outline measures about 0.4 + 2 * pi * 0.102 = 1.04, only a fifth of the spacing
    // of 5, so the minimum of three applies.
    FourAxisContours::BuildLayerAtoms(layer, 0, {small}, atomKit::middlePlanner(5.0f, 0.1f),
                                      nullptr, nullptr);
    ASSERT_EQ(layer.contours.size(), 1u);
    EXPECT_EQ(layer.contours[0].size(), 3u);
    EXPECT_EQ(layer.height, 2.0f);

    // Exactly 3.5 spacings gives four.
    const double perimeter = compensated(small, 0.1).first;
    // The spacing is derived from the measured perimeter, so the ratio is 3.5 whatever the arc
    // rounding adds. The count goes up to the next whole number.
    FourAxisContours::BuildLayerAtoms(
        layer, 0, {small}, atomKit::middlePlanner(float(perimeter / 3.5), 0.1f), nullptr, nullptr);
    ASSERT_EQ(layer.contours.size(), 1u);
    EXPECT_EQ(layer.contours[0].size(), 4u);
}

TEST(ContourAtoms, ContourBeyondAnyWorkpieceIsRefused)
{
    // 120 m of perimeter at the smallest spacing, 0.001 mm.
    const std::vector<glm::vec3> huge = atomKit::rectangleContour(0, 0, 30000, 30000);
    FourAxisContours::LayerAtoms layer;
    // The value 0 picks the middle planner and 2 the finishing planner with a tapered cutter,
    // which samples differently. Both must refuse: 120000 / 0.001 is 120 million atoms, above the
    // limit of 100 million.
    for (const int kind : {0, 2}) {
        try {
            if (kind == 0)
                FourAxisContours::BuildLayerAtoms(
                    layer, 0, {huge}, atomKit::middlePlanner(0.0f, 0.001f), nullptr, nullptr);
            else
                FourAxisContours::BuildLayerAtoms(
                    layer, 0, {huge}, atomKit::finishPlanner(0.0f, 0.5f, kind), nullptr, nullptr);
            FAIL() << kind;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Contour atom count exceeds 100000000");
        }
    }
}

TEST(ContourAtoms, SquareAtUnitSpacing)
{
    const std::vector<glm::vec3> square = atomKit::rectangleContour(0, 0, 10, 10, 4.0f);
    const auto [perimeter, vertices] = compensated(square, 0.5);
    EXPECT_NEAR(perimeter, 40.0 + 2.0 * Math::kPi * 0.502, 1e-3); // about 43.15
    EXPECT_GT(vertices, 1000u); // the 0.0005 arc tolerance is in grid units

    FourAxisContours::LayerAtoms layer;
    double sampling = 0.0, mapping = 0.0;
    FourAxisContours::BuildLayerAtoms(layer, 9, {square}, atomKit::middlePlanner(1.0f, 0.5f),
                                      &sampling, &mapping);
    ASSERT_EQ(layer.contours.size(), 1u);
    // About 43.15 spacings round up to 44 atoms, which then share the perimeter evenly at about
    // 0.981 each.
    ASSERT_EQ(layer.contours[0].size(), 44u);
    EXPECT_EQ(layer.height, 4.0f);
    EXPECT_GT(sampling, 0.0);
    EXPECT_GT(mapping, 0.0);
    int sideAtoms = 0;
    for (const FourAxisContours::ContourAtom& atom : layer.contours[0]) {
        EXPECT_NEAR(glm::length(atom.normal), 1.0f, 1e-5f);
        // Sampling leaves the reachability and assignment fields unset; only the geometry is
        // filled in here.
        EXPECT_TRUE(atom.arcs.empty());
        EXPECT_FALSE(atom.assigned);
        EXPECT_FALSE(atom.filteredShort);
        // On the bottom side, away from the corners.
        if (atom.toolPoint.y < 0.0f && atom.toolPoint.x > 1.0f && atom.toolPoint.x < 9.0f) {
            ++sideAtoms;
            // The tool point lies 0.5 + 0.002 below the side, while the contact point is its
            // nearest point on the contour, straight above. The normal points from the contact to
            // the tool, out of the square.
            EXPECT_NEAR(atom.toolPoint.y, -0.502f, 1e-5f);
            EXPECT_NEAR(atom.contactPoint.y, 0.0f, 1e-6f);
            EXPECT_NEAR(atom.contactPoint.x, atom.toolPoint.x, 1e-5f);
            EXPECT_NEAR(atom.normal.y, -1.0f, 1e-5f);
            EXPECT_NEAR(atom.startPoint.y, 0.0f, 1e-6f);
            // The start and end points are one sample step apart. The difference is positive
            // because the outline runs counter-clockwise, towards +x on the bottom side.
            EXPECT_NEAR(atom.endPoint.x - atom.startPoint.x, 43.154f / 44.0f, 1e-3f);
        }
    }
    // The checks inside the if would pass unseen if no atom met the condition. About eight are
    // expected on a stretch of 8 at this spacing.
    EXPECT_GE(sideAtoms, 6);
}

TEST(ContourAtoms, ChordOnTheContourTakesItsClockwisePerpendicular)
{
    // A two-point contour along the compensated bottom side: it is no outline
    // of its own but the midpoints there lie on it.
    const std::vector<glm::vec3> square = atomKit::rectangleContour(0, 0, 10, 10);
    const std::vector<glm::vec3> line{{-5.0f, -0.502f, 0.0f}, {15.0f, -0.502f, 0.0f}};
    FourAxisContours::LayerAtoms layer;
    // The line adds no atoms but does take part in the nearest-point search. On it the contact and
    // tool points coincide, so they give no direction; the chord runs towards +x, and turned
    // clockwise that is -y.
    FourAxisContours::BuildLayerAtoms(layer, 0, {square, line}, atomKit::middlePlanner(1.0f, 0.5f),
                                      nullptr, nullptr);
    ASSERT_EQ(layer.contours.size(), 1u);
    int onLine = 0;
    for (const FourAxisContours::ContourAtom& atom : layer.contours[0])
        if (atom.toolPoint.y < 0.0f && atom.toolPoint.x > 1.0f && atom.toolPoint.x < 9.0f) {
            ++onLine;
            EXPECT_NEAR(atom.contactPoint.y, -0.502f, 1e-6f);
            EXPECT_NEAR(atom.normal.x, 0.0f, 1e-6f);
            EXPECT_NEAR(atom.normal.y, -1.0f, 1e-6f);
        }
    EXPECT_GE(onLine, 6);
}

TEST(ContourAtoms, NearestPointTiesGoToTheLowerEdge)
{
    // Twenty parallel unit edges: the query lies midway between edges 5 and
    // 6, whatever order the tree keeps them in.
    FourAxisContours::ContourSegmentTree tree;
    // Filled from 19 down to 0, so the position in the list and the index disagree and a rule
    // based on position cannot pass for one based on index.
    for (int i = 19; i >= 0; --i) {
        FourAxisContours::ContourSegment s;
        s.start = glm::vec3(0.0f, float(i), 0.0f);
        s.delta = glm::vec3(1.0f, 0.0f, 0.0f);
        s.lengthSquared = 1.0f;
        // The start is the lower corner of the box only because no component of delta is negative.
        s.boxMin = s.start;
        s.boxMax = s.start + s.delta;
        s.index = std::uint64_t(i);
        tree.segments.push_back(s);
    }
    tree.root = FourAxisContours::BuildContourSegmentTree(tree, 0, tree.segments.size());
    // With a single node there would be no choice of branch, and the tie would not be tried across
    // the tree.
    EXPECT_GT(tree.nodes.size(), 1u);
    glm::vec3 best(0.5f, 5.5f, 0.0f);
    // Infinity and the largest index make the first segment examined win against the starting
    // values. All three variables are read and updated by the search.
    float distance = std::numeric_limits<float>::infinity();
    std::uint64_t index = std::numeric_limits<std::uint64_t>::max();
    FourAxisContours::NearestContourPoint(tree, tree.root, glm::vec3(0.5f, 5.5f, 0.0f), best,
                                          distance, index);
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(best, glm::vec3(0.5f, 5.0f, 0.0f));
    // The distance is squared: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(distance, 0.25f);
}

TEST(ContourAtoms, TaperedFinishingKeepsEveryVertex)
{
    const std::vector<glm::vec3> square = atomKit::rectangleContour(0, 0, 10, 10);
    const std::size_t vertices = compensated(square, 0.5).second;
    // Kinds 0 and 1 are sampled evenly and give the same 44 atoms as the middle planner. Kinds 2
    // and 3 keep the outline's vertices, which number over a thousand because of the finely
    // rounded corners.
    FourAxisContours::LayerAtoms flat, ball, tapered, taperedFlat;
    FourAxisContours::BuildLayerAtoms(flat, 0, {square}, atomKit::finishPlanner(1.0f, 0.5f, 0),
                                      nullptr, nullptr);
    FourAxisContours::BuildLayerAtoms(ball, 0, {square}, atomKit::finishPlanner(1.0f, 0.5f, 1),
                                      nullptr, nullptr);
    FourAxisContours::BuildLayerAtoms(tapered, 0, {square}, atomKit::finishPlanner(1.0f, 0.5f, 2),
                                      nullptr, nullptr);
    FourAxisContours::BuildLayerAtoms(taperedFlat, 0, {square},
                                      atomKit::finishPlanner(1.0f, 0.5f, 3), nullptr, nullptr);
    EXPECT_EQ(atomCount(flat), 44u);
    EXPECT_EQ(atomCount(ball), 44u);
    // Every vertex a sample, the long sides cut at the spacing as well.
    EXPECT_GE(atomCount(tapered), vertices);
    EXPECT_EQ(atomCount(tapered), atomCount(taperedFlat));
}

} // namespace
