#pragma once
// Closed point rings for 2D detector tests (counter-clockwise unless said):
// rectangles, a pair of squares joined by a bridge, a rounded rectangle and
// a ring that turns both ways, and any ring drawn from another point.

#include "geometry/MathConstants.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brenwick::test::shapes {

using Ring = std::vector<glm::dvec2>;

inline Ring rectangleRing(double x0, double y0, double width, double height)
{
    return {{x0, y0}, {x0 + width, y0}, {x0 + width, y0 + height}, {x0, y0 + height}};
}

inline Ring reversedRing(Ring ring)
{
    return Ring(ring.rbegin(), ring.rend());
}

// The same closed ring drawn from its point `first`.
inline Ring startedAt(const Ring& ring, size_t first)
{
    Ring turned(ring.begin() + static_cast<std::ptrdiff_t>(first % ring.size()), ring.end());
    turned.insert(turned.end(), ring.begin(),
                  ring.begin() + static_cast<std::ptrdiff_t>(first % ring.size()));
    return turned;
}

// Two 10 x 10 squares side by side with a gap of `gap`, joined across the
// gap by a bridge `bridge` wide centred on their height: one outline.
inline Ring bridgedSquaresRing(double gap, double bridge)
{
    const double lo = 5.0 - bridge / 2, hi = 5.0 + bridge / 2, x1 = 10.0 + gap;
    return {{0, 0},        {10, 0},  {10, lo}, {x1, lo}, {x1, 0},  {x1 + 10, 0},
            {x1 + 10, 10}, {x1, 10}, {x1, hi}, {10, hi}, {10, 10}, {0, 10}};
}

// A circle of `segments` points about (cx, cy), counter-clockwise.
inline Ring circleRing(double cx, double cy, double radius, int segments)
{
    Ring ring;
    for (int i = 0; i < segments; ++i) {
        const double a = 2.0 * Math::kPi * i / segments;
        ring.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return ring;
}

// A rectangle from (x0, y0) of the given size whose corners are quarter
// circles of the given radii (counter-clockwise from the lower left), each
// of `perQuarter` segments; the straight sides are divided into steps of
// at most `sideStep` so that no long chord joins two corners.
inline Ring roundedRectangleRing(double x0, double y0, double width, double height,
                                 const double (&radii)[4], int perQuarter, double sideStep)
{
    const double cx[4] = {x0 + radii[0], x0 + width - radii[1], x0 + width - radii[2],
                          x0 + radii[3]};
    const double cy[4] = {y0 + radii[0], y0 + radii[1], y0 + height - radii[2],
                          y0 + height - radii[3]};
    Ring ring;
    for (int c = 0; c < 4; ++c) {
        const double start = Math::kPi + c * Math::kPi / 2;
        // A sharp corner (radius 0) is one point.
        const int arcSteps = radii[c] > 0.0 ? perQuarter : 0;
        for (int s = 0; s <= arcSteps; ++s) {
            const double a = start + (Math::kPi / 2) * s / std::max(arcSteps, 1);
            ring.emplace_back(cx[c] + radii[c] * std::cos(a), cy[c] + radii[c] * std::sin(a));
        }
        // The side to the next corner's first point, without its ends.
        const int next = (c + 1) % 4;
        const double na = Math::kPi + next * Math::kPi / 2;
        const glm::dvec2 from = ring.back();
        const glm::dvec2 to(cx[next] + radii[next] * std::cos(na),
                            cy[next] + radii[next] * std::sin(na));
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const int steps = static_cast<int>(std::ceil(length / sideStep));
        for (int s = 1; s < steps; ++s)
            ring.push_back(from + (to - from) * (static_cast<double>(s) / steps));
    }
    return ring;
}

} // namespace brenwick::test::shapes
