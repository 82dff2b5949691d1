#pragma once
// A ball's reach over a part of revolution reckoned by the tests alone, in
// the plane of one ray, from the part's profile: no cell, no mesh, no code
// of the verdict's.

#include "tests/support/fouraxis/TurnedPart.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace turned_cases {

// The test's own reckoning of a ball over a part of revolution, in the
// plane of one ray: the profile sampled a micrometre apart and at each of
// its corners and steps (both sides), the ball's centre at a station as
// low as it stays clear of those, and the lowest its edge comes over a ray
// from any station (every 2 micrometres, then closed in on the best).
class ProfileBall
{
public:
    ProfileBall(const brenwick::test::turned::TurnedPart& part, double from, double to)
    {
        std::vector<double> xs;
        for (double x = from; x <= to; x += kSample)
            xs.push_back(x);
        for (const glm::dvec2& p : part.profile)
            xs.push_back(p.x);
        for (const brenwick::test::turned::Groove& g : part.grooves)
            xs.insert(xs.end(), {g.x0, g.x1});
        std::sort(xs.begin(), xs.end());
        for (const double x : xs)
            // Both sides of a step: the higher holds the ball.
            samples_.emplace_back(x, std::max(part.profileRadius(x, -1), part.profileRadius(x, 1)));
    }

    // The lowest the centre of a ball of `radius` stands over station s.
    double centre(double s, double radius) const
    {
        double c = -1e9;
        const auto first =
            std::lower_bound(samples_.begin(), samples_.end(), glm::dvec2(s - radius, -1e9),
                             [](const glm::dvec2& a, const glm::dvec2& b) { return a.x < b.x; });
        for (auto p = first; p != samples_.end() && p->x <= s + radius; ++p) {
            const double d = p->x - s;
            c = std::max(c, p->y + std::sqrt(std::max(0.0, radius * radius - d * d)));
        }
        return c;
    }

    // The nearest the axis the ball's edge comes over the ray at x.
    double reach(double x, double radius) const
    {
        const auto edge = [&](double s) {
            return centre(s, radius) -
                   std::sqrt(std::max(0.0, radius * radius - (x - s) * (x - s)));
        };
        double best = x, lowest = edge(x);
        for (double s = x - radius; s <= x + radius; s += 2.0 * kSample)
            if (const double e = edge(s); e < lowest) {
                lowest = e;
                best = s;
            }
        double a = std::max(x - radius, best - 2.0 * kSample);
        double b = std::min(x + radius, best + 2.0 * kSample);
        for (int k = 0; k < 30; ++k) {
            const double m1 = a + (b - a) / 3.0, m2 = b - (b - a) / 3.0;
            (edge(m1) < edge(m2) ? b : a) = edge(m1) < edge(m2) ? m2 : m1;
        }
        return std::min(lowest, edge(0.5 * (a + b)));
    }

    // The largest ball up to `most` that comes within `tolerance` of the
    // surface `surface` over the ray at x.
    double largest(double x, double surface, double tolerance, double most) const
    {
        double low = 0.0, high = most;
        for (int k = 0; k < 24; ++k) {
            const double middle = 0.5 * (low + high);
            (reach(x, middle) <= surface + tolerance ? low : high) = middle;
        }
        return low;
    }

private:
    static constexpr double kSample = 0.001;
    std::vector<glm::dvec2> samples_; // (x, radius), x rising
};

} // namespace turned_cases
