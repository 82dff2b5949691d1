// The laser fill's three searches against the plain forms they replaced:
// the nearest-first order against a stable re-sort after every pick, the
// nesting of outlines against testing every pair in index order, and the
// scan-line sweeps against stepping through every sweep position. Each
// must give the very same result, ties and touching vertices included.

#include "tests/toolpath/special/SpecialScene.h"

#include "toolpath/engine/ReliefScanLines.h"
#include "toolpath/engine/ScanLines.h"
#include "toolpath/engine/SegmentHits.h"
#include "toolpath/special/NearestFirstOrder.h"
#include "toolpath/special/OutlineGrouping.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>

namespace {

using namespace specialtest;
using ScanLine = std::vector<glm::dvec2>;

// ---- the plain forms ----

std::vector<size_t> resortAfterEachPick(const std::vector<glm::vec3>& starts,
                                        const std::vector<glm::vec3>& ends)
{
    // Positions in this list stand for picks, values for item indices. Item 0 is the first pick
    // whatever its place.
    std::vector<size_t> order(starts.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stops when a single item is left, as there is nothing to choose. The sum on the left also
    // keeps lists of no or one item from wrapping the unsigned size.
    for (size_t i = 0; i + 2 < order.size(); ++i) {
        const glm::vec3 end = ends[order[i]];
        std::vector<std::pair<float, size_t>> keys;
        // Keys are gathered in the present order, not in index order. Equal distances therefore
        // keep the sequence left by the previous sort, and this is the tie rule the faster search
        // has to reproduce.
        for (size_t k = i + 1; k < order.size(); ++k)
            keys.emplace_back(glm::distance(starts[order[k]], end), order[k]);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The whole tail is written back, not just the nearest item, because its order decides the
        // ties of the next pick. For starts at x = 0, 5 and 1 the distances from item 0 are 5 and
        // 1, so the order becomes 0, 2, 1.
        for (size_t k = 0; k < keys.size(); ++k)
            order[i + 1 + k] = keys[k].second;
    }
    return order;
}

// Gives each mesh the index of the mesh around it, or -1 for none. A single pair with relation -1
// empties the whole answer, which is a different result from a list full of -1.
std::vector<int> testEveryPair(const std::vector<Mesh*>& meshes)
{
    const size_t n = meshes.size();
    std::vector<int> parent(n, -1);
    std::vector<float> best(n, 0.0f);
    // All boxes are refreshed before the first pair is tested. The list may hold null entries,
    // which keep their index.
    for (Mesh* mesh : meshes)
        if (mesh != nullptr)
            mesh->updateBoundingBox();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const auto [relation, ratio] = SpecialPaths::contain2D(meshes[i], meshes[j]);
            if (relation == -1)
                return {};
            // Relation 1 makes i the parent of j, relation 2 the reverse, and the largest ratio
            // wins. The comparison is strict, so of two equal ratios the pair tested first stays,
            // and a ratio of 0 never gives a parent.
            if (relation == 1 && ratio > best[j]) {
                parent[j] = static_cast<int>(i);
                best[j] = ratio;
            } else if (relation == 2 && ratio > best[i]) {
                parent[i] = static_cast<int>(j);
                best[i] = ratio;
            }
        }
    return parent;
}

// Two unit vectors at right angles: scan lines run along the first and the sweep steps in the
// direction of the second.
struct Frame
{
    glm::dvec2 along;
    glm::dvec2 across;
};

// Takes degrees. At 0 the lines run along +x and step along +y; at 90 they run along -y and step
// along +x, so a growing angle turns the lines clockwise.
Frame frameAt(double angle)
{
    const double a = angle / 180.0 * Math::kPi;
    return {{std::cos(a), -std::sin(a)}, {std::sin(a), std::cos(a)}};
}

std::vector<ScanLine> everyPositionLines(const glm::polygon& region, double angle, double spacing)
{
    using namespace OffsetEngine;
    checkSweep(region, angle, spacing);
    const Frame frame = frameAt(angle);
    EdgeSweep sweep(region, frame.across);
    std::vector<ScanLine> lines;
    std::vector<SegmentHit> raw;
    // The step is added in double and rounded back to float each time, and that rounding is part
    // of the result. Near -5000 neighbouring floats are about 0.00049 apart, so a spacing of
    // 0.0017 really moves by three of them, about 0.00146. Computing a position as start plus n
    // times spacing would give other lines.
    for (float f = -5000.0f; f < 5000.0f;
         f = static_cast<float>(static_cast<double>(f) + spacing)) {
        const glm::dvec2 centre = static_cast<double>(f) * frame.across;
        raw.clear();
        // The ray starts kSweepLimit before the centre, so distances grow in the direction of
        // `along` and sorting by them orders the crossings from one end of the line to the other.
        collectScanHits(region, sweep.edgesAt(f), centre - kSweepLimit * frame.along, frame.across,
                        static_cast<double>(f), raw);
        sortByDistance(raw);
        ScanLine line;
        for (const SegmentHit& hit : raw)
            line.push_back(hit.point);
        line = joinStretches(line);
        // A line needs two points to have any length; what is left with fewer after joining is
        // dropped.
        if (line.size() >= 2)
            lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<ScanLine> everyPositionLinesWithEdges(const glm::polygon& region,
                                                  std::vector<OffsetEngine::EdgeList>& edges,
                                                  double angle, double spacing)
{
    using namespace OffsetEngine;
    // Unlike the form above, this one joins no stretches and keeps a line with a single hit. Only
    // a position without any hits is skipped.
    checkSweep(region, angle, spacing);
    const Frame frame = frameAt(angle);
    EdgeSweep sweep(region, frame.across);
    std::vector<ScanLine> lines;
    std::vector<SegmentHit> raw;
    for (float c = -5000.0f; c < 5000.0f;
         c = static_cast<float>(static_cast<double>(c) + spacing)) {
        const glm::dvec2 centre = static_cast<double>(c) * frame.across;
        raw.clear();
        collectHits(region, sweep.edgesAt(c), centre - kSweepLimit * frame.along,
                    centre + kSweepLimit * frame.along, raw);
        // Thinning works on the hits, before points and edges are split, so each remaining point
        // still has its own edge.
        const std::vector<SegmentHit> kept = sortAndThinTouches(region, raw, frame.across);
        if (kept.empty())
            continue;
        ScanLine line;
        EdgeList edgeList;
        for (const SegmentHit& hit : kept) {
            line.push_back(hit.point);
            edgeList.push_back(hit.edge);
        }
        // Line and edge list are added together, so both outputs keep the same length and index.
        // `edges` is appended to and never cleared; the caller has to pass it in empty.
        lines.push_back(std::move(line));
        edges.push_back(std::move(edgeList));
    }
    return lines;
}

// ---- fixtures ----

struct OrderCase
{
    const char* name;
    std::vector<glm::vec3> starts;
    std::vector<glm::vec3> ends;
};

std::vector<OrderCase> orderCases()
{
    std::vector<OrderCase> cases;
    // Grid corners, start and end one point: every step a four-way tie.
    OrderCase grid{"grid of groups", {}, {}};
    // A thousand points with a pitch of 8. These coordinates are exact in float, so neighbours at
    // equal distance tie exactly and not just nearly.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 40; ++c)
            grid.starts.emplace_back(-400.0f + 8.0f * c, -200.0f + 8.0f * r, 0.0f);
    grid.ends = grid.starts;
    cases.push_back(grid);
    // Outlines ending beside their start, walked from the middle.
    OrderCase walked{"grid of outlines from the middle", {}, {}};
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c) {
            walked.starts.emplace_back(8.0f * c, 8.0f * r, 0.0f);
            walked.ends.emplace_back(8.0f * c + 6.0f, 8.0f * r, 0.0f);
        }
    // Item 78 is row 6, column 6 (6 * 12 + 6), the one starting at (48, 48). Since the first item
    // is always picked first, the swap makes the walk begin there. Start and end move together to
    // stay one outline.
    std::swap(walked.starts[0], walked.starts[78]);
    std::swap(walked.ends[0], walked.ends[78]);
    cases.push_back(walked);
    // A row with mirror images above and below: ties back to the first item.
    OrderCase mirrored{"mirrored rows", {}, {}};
    for (int c = 0; c < 30; ++c)
        for (const float y : {0.0f, 3.0f, -3.0f})
            mirrored.starts.emplace_back(5.0f * c, y, 0.0f);
    mirrored.ends = mirrored.starts;
    cases.push_back(mirrored);
    // Scattered at random, at heights, far from the origin.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(3000.0f, 3400.0f);
    std::uniform_real_distribution<float> height(-5.0f, 5.0f);
    OrderCase scattered{"scattered", {}, {}};
    for (int k = 0; k < 600; ++k) {
        scattered.starts.emplace_back(spread(random), -spread(random), height(random));
        scattered.ends.emplace_back(spread(random), -spread(random), height(random));
    }
    cases.push_back(scattered);
    // Stacked on few places, and the smallest lists.
    OrderCase stacked{"stacked", {}, {}};
    // Forty items share only six places, from k % 3 and k % 2, so many distances are zero and the
    // tie rule decides nearly everything.
    for (int k = 0; k < 40; ++k)
        stacked.starts.emplace_back(static_cast<float>(k % 3), 0.0f, static_cast<float>(k % 2));
    stacked.ends = stacked.starts;
    cases.push_back(stacked);
    cases.push_back({"one", {{1, 2, 3}}, {{1, 2, 3}}});
    cases.push_back(
        {"three", {{0, 0, 0}, {5, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {5, 0, 0}, {1, 0, 0}}});
    return cases;
}

// ---- tests ----

TEST(LaserFillEquivalence, NearestFirstOrderEqualsAStableResortAfterEachPick)
{
    for (const OrderCase& c : orderCases())
        EXPECT_EQ(SpecialPaths::nearestFirstOrder(c.starts, c.ends),
                  resortAfterEachPick(c.starts, c.ends))
            << c.name;
    // A point that is no number keeps the order of the plain form.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Distances to the second point are NaN, and NaN is never less than anything, so it looks like
    // a tie in each comparison. The expected order is taken from the plain form and not written
    // out by hand.
    const std::vector<glm::vec3> odd{{0, 0, 0}, {nan, 1, 0}, {2, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(SpecialPaths::nearestFirstOrder(odd, odd), resortAfterEachPick(odd, odd));
}

// Keeps the meshes alive for one test and hands back plain pointers. The lists can then be
// shuffled, copied and share meshes without owning them.
class OwnedMeshes
{
public:
    Mesh* operator()(Mesh* mesh)
    {
        owned.emplace_back(mesh);
        return mesh;
    }

private:
    std::vector<std::unique_ptr<Mesh>> owned;
};

TEST(LaserFillEquivalence, OutlineNestingEqualsTestingEveryPair)
{
    OwnedMeshes own;
    // Squares with holes and islands in holes, shuffled.
    std::vector<Mesh*> plate;
    // Eighty squares of side 6 at a pitch of 8, so neighbours are 2 apart and never touch. The
    // smaller squares sit 1 and 2 inside. Where r + c is 3, the innermost square has no middle one
    // around it and belongs straight to the outer.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c) {
            const double x = 8.0 * c, y = 8.0 * r;
            plate.push_back(own(rectangleOutline(x, y, 6, 6)));
            if ((r + c) % 2 == 0)
                plate.push_back(own(rectangleOutline(x + 1, y + 1, 4, 4)));
            if ((r + c) % 3 == 0)
                plate.push_back(own(rectangleOutline(x + 2, y + 2, 2, 2)));
        }
    // After shuffling, a container may come before or after its content, so both directions of the
    // relation occur.
    std::shuffle(plate.begin(), plate.end(), std::mt19937(3));
    // Rings within rings, a long frame round everything, circles, an
    // outline at another height, and meshes that take no part.
    std::vector<Mesh*> rings;
    for (int k = 0; k < 12; ++k)
        rings.push_back(own(circleOutline(0, 0, 2.0 + k, 24 + k)));
    // The first four rings stay in growing order and the rest run from large to small. An outline
    // thus meets wider rings before tighter ones and the other way round.
    std::reverse(rings.begin() + 4, rings.end());
    rings.push_back(own(rectangleOutline(-100, -100, 200, 200)));
    rings.push_back(own(rectangleOutline(30, -1, 2, 2)));
    rings.push_back(own(rectangleOutline(-1, -1, 0.5, 0.5, 3.0f)));
    Mesh* point = own(outlineMesh({{50, 50}}));
    // Put in the middle on purpose: parents are given as list indices, so entries that take no
    // part must still be counted.
    rings.insert(rings.begin() + 3, nullptr);
    rings.insert(rings.begin() + 6, point);
    // Two outlines that cross: no nesting at all.
    std::vector<Mesh*> crossing = plate;
    // Reaches from 3 to 13 and so cuts the square from 0 to 6. One such pair must empty the answer
    // for the whole plate.
    crossing.push_back(own(rectangleOutline(3, 3, 10, 10)));

    for (const auto* meshes : {&plate, &rings, &crossing}) {
        const std::vector<int> expected = testEveryPair(*meshes);
        EXPECT_EQ(SpecialPaths::computeInsideOrNot(*meshes), expected);
        // Without this, two searches that wrongly gave up on the plate or the rings would still
        // agree with each other.
        EXPECT_EQ(expected.empty(), meshes == &crossing);
    }
}

glm::polygon squareRegion(double x, double y, double side)
{
    return glm::polygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
}

// An outline with a hole: the hole's points open a second run.
glm::polygon framedRegion()
{
    glm::polygon region = squareRegion(-10, -10, 20);
    for (const glm::dvec2& p : squareRegion(-3, -2, 5).points) {
        region.addPoint(p.x, p.y);
        // Set after addPoint, since back() must mean the point just added. The differing flag
        // keeps the hole apart from the outer ring; otherwise an edge would run from (-10, -10) to
        // (-3, -2).
        region.flags.back() = 1;
    }
    return region;
}

TEST(LaserFillEquivalence, SweepsVisitOnlyThePositionsNearTheRegion)
{
    struct RegionCase
    {
        const char* name;
        glm::polygon region;
    };
    // The second square has sides at 0 and 2, which a spacing of 0.5 from -5000 reaches exactly,
    // so lines run along whole edges. The empty polygon has to pass the sweep check and give no
    // lines.
    std::vector<RegionCase> regions{
        {"small square", squareRegion(2.3, -7.9, 6)},
        {"vertices on sweep positions", squareRegion(0, 0, 2)},
        {"framed", framedRegion()},
        {"triangle", glm::polygon({{-40, -30}, {55, -12}, {-8, 61}, {-40, -30}})},
        {"no edges", glm::polygon()},
    };
    // Sixty combinations, each through both sweeps. A spacing of 0.5 steps exactly, while 0.1 and
    // a third are rounded on the way, so a sweep that jumps ahead must land on the same rounded
    // positions.
    for (const double angle : {0.0, 30.0, 90.0, 137.0})
        for (const double spacing : {0.5, 0.1, 1.0 / 3.0})
            for (const RegionCase& c : regions) {
                SCOPED_TRACE(testing::Message() << c.name << " at " << angle << " by " << spacing);
                EXPECT_EQ(OffsetEngine::sweepParallelLines(c.region, angle, spacing),
                          everyPositionLines(c.region, angle, spacing));
                std::vector<OffsetEngine::EdgeList> edges;
                std::vector<OffsetEngine::EdgeList> expectedEdges;
                EXPECT_EQ(
                    OffsetEngine::sweepParallelLinesWithEdges(c.region, edges, angle, spacing),
                    everyPositionLinesWithEdges(c.region, expectedEdges, angle, spacing));
                EXPECT_EQ(edges, expectedEdges);
            }
    // A sweep too fine to keep its positions, and regions at the swept
    // square's edges.
    const glm::polygon small = squareRegion(1, 1, 0.02);
    EXPECT_EQ(OffsetEngine::sweepParallelLines(small, 0.0, 0.0017),
              everyPositionLines(small, 0.0, 0.0017));
    // The first square ends just short of 5000, the second has a side on the very first position,
    // and the third has its top at 5000, which the sweep stops before.
    for (const glm::polygon& edge :
         {squareRegion(4990, 4990, 9.99), squareRegion(-5000, -5000, 3), squareRegion(-2, 4999, 1)})
        EXPECT_EQ(OffsetEngine::sweepParallelLines(edge, 0.0, 0.25),
                  everyPositionLines(edge, 0.0, 0.25));
    // Regions beyond the square are refused as before.
    EXPECT_THROW(OffsetEngine::sweepParallelLines(squareRegion(4990, 0, 20), 0.0, 0.5),
                 std::invalid_argument);
}

// The scan line's crossings sorted in place keep the order of a stable sort
// by distance, ties in edge order, on seeded lists short and long, with
// repeated distances and NaN among them.
TEST(LaserFillEquivalence, CrossingsSortLikeAStableSortByDistance)
{
    using OffsetEngine::SegmentHit;
    // Lengths run from 0 to 39 and each comes up ten times, so empty and one-item lists are
    // covered too.
    for (unsigned seed = 0; seed < 400; ++seed) {
        std::mt19937 rng(seed);
        // Between 6 and 12 different levels, multiplied by 0.25 below. The products are exact, so
        // repeated levels are true ties.
        std::uniform_int_distribution<int> level(0, 5 + static_cast<int>(seed % 7));
        std::uniform_int_distribution<int> special(0, 29);
        std::vector<SegmentHit> raw(seed % 40);
        for (size_t k = 0; k < raw.size(); ++k) {
            // About one in thirty distances becomes NaN, and only for every third seed, so most
            // lists test plain ties alone.
            raw[k].distance = special(rng) == 0 && seed % 3 == 0
                                  ? std::numeric_limits<double>::quiet_NaN()
                                  : 0.25 * level(rng);
            // The edge records the original place, which makes the order of tied hits visible
            // afterwards.
            raw[k].edge = static_cast<int>(k);
        }
        std::vector<SegmentHit> expected = raw;
        std::stable_sort(
            expected.begin(), expected.end(),
            [](const SegmentHit& a, const SegmentHit& b) { return a.distance < b.distance; });
        OffsetEngine::sortByDistance(raw);
        SCOPED_TRACE(seed);
        ASSERT_EQ(raw.size(), expected.size());
        // Compares edges and not distances: equal distances would hide a swapped tie, and NaN is
        // not equal even to itself.
        for (size_t k = 0; k < raw.size(); ++k)
            EXPECT_EQ(raw[k].edge, expected[k].edge) << "at " << k;
    }
}

} // namespace
