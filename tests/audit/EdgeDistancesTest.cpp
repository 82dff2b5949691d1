// The bucketed edge distance against the walk over every edge, bit for bit,
// over seeded drawings: rings of arcs and spikes, holes, slivers, edges of
// no length, a ring lying along the grid's lines, points on vertices,
// inside, outside and far off the drawing.

#include "tests/audit/EdgeDistances.h"
#include "tests/audit/DrawnShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using audit::Ring;

// A ring star-shaped about the centre: the angle only grows, so edges do not cross, while radii
// jump between 0.3 and 1.0 of the given one, full at every seventh point.
Ring jaggedRing(std::mt19937& random, glm::dvec2 centre, double radius, int points)
{
    std::uniform_real_distribution<double> spread(0.3, 1.0);
    Ring ring;
    for (int i = 0; i < points; ++i) {
        const double angle = 2.0 * M_PI * i / points;
        const double r = radius * (i % 7 == 0 ? 1.0 : spread(random));
        ring.push_back(centre + r * glm::dvec2(std::cos(angle), std::sin(angle)));
        if (i % 11 == 0)
            ring.push_back(ring.back()); // an edge of no length
    }
    return ring;
}

// One generator runs through the whole list, so a drawing added or moved changes the random rings
// after it.
std::vector<std::vector<Ring>> drawings(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> offset(-300.0, 300.0);
    const glm::dvec2 at(offset(random), offset(random));
    std::vector<std::vector<Ring>> all;
    // The outer ring never comes nearer than about 10.5, so the ring of 8 is a hole. With the
    // doubled points there are 1637 + 99 = 1736 edges, which gives 41 cells along the longer side.
    all.push_back({jaggedRing(random, at, 35.0, 1500), jaggedRing(random, at, 8.0, 90)});
    // Four edges make cells about 20 wide, so the sides run along cell bounds.
    all.push_back({{at, at + glm::dvec2(40.0, 0.0), at + glm::dvec2(40.0, 20.0),
                    at + glm::dvec2(0.0, 20.0)}});
    all.push_back({{at, at + glm::dvec2(60.0, 0.001), at + glm::dvec2(0.0, 0.002)}}); // a sliver
    // Two rings with empty cells between them, which the growing square has to cross.
    all.push_back({jaggedRing(random, at, 5.0, 12),
                   jaggedRing(random, at + glm::dvec2(50.0, 3.0), 5.0, 400)});
    // Its only edge joins the point to itself: the grid has no extent and the cell size falls back
    // to 1.
    all.push_back({{at}}); // one point
    return all;
}

TEST(EdgeDistances, AnswerAsEveryEdgeWalked)
{
    for (unsigned seed = 1; seed <= 8; ++seed)
        for (const std::vector<Ring>& rings : drawings(seed)) {
            const audit::EdgeDistances edges(rings);
            std::mt19937 random(seed * 31u);
            glm::dvec2 low = rings.front().front(), high = low;
            for (const Ring& ring : rings)
                for (const glm::dvec2& p : ring) {
                    low = glm::min(low, p);
                    high = glm::max(high, p);
                }
            // The margin of 20 puts points both on the grid and off it, where every edge is
            // measured.
            std::uniform_real_distribution<double> x(low.x - 20.0, high.x + 20.0);
            std::uniform_real_distribution<double> y(low.y - 20.0, high.y + 20.0);
            std::vector<glm::dvec2> points;
            for (int i = 0; i < 3000; ++i)
                points.push_back({x(random), y(random)});
            for (const Ring& ring : rings)
                for (std::size_t i = 0; i < ring.size(); i += 5) {
                    points.push_back(ring[i]);
                    points.push_back(ring[i] + glm::dvec2(1e-7, -1e-7));
                }
            points.push_back({low.x + 1e6, low.y});
            // Exact equality can hold because both sides take the minimum of the same segment
            // function over the same ordered ends.
            for (const glm::dvec2& p : points)
                ASSERT_EQ(edges.signedDistance(p), audit::signedEdgeDistance(rings, p))
                    << "seed " << seed << " at " << p.x << ", " << p.y;
        }
}

} // namespace
