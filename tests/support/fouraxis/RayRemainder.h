#pragma once
// What a rotary program leaves on a bar, exactly, along the rays asked,
// independent of the replay and of the voxels: the program is read as the
// machine runs it (X, Z, A modal and linear between blocks, "T<n> M6"
// switching the cutter), every move sampled finely, and on a ray from the
// axis at station x and turn a each cutter pose takes away the one
// interval of the ray its convex shape (a ball and the shank above it, or
// a flat end's cylinder) holds. The outermost point no pose took away is
// what stands there.
//
// With the part's meridian (a part of revolution with no flats) the
// distance of a point from the part's surface is exact too: for a surface
// of revolution the nearest point lies in the point's own meridian plane.

#include "tests/support/fouraxis/MachineAxes.h"
#include "tests/support/fouraxis/RotaryProgramJudge.h"
#include "tests/support/fouraxis/TurnedPart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace brenwick::test::fouraxis {

class RayRemainder
{
public:
    // `barRadius` is the round bar's (a square bar's: its half width and
    // height, `halfHeight` non-zero).
    RayRemainder(const std::string& program, const std::map<int, turned::Cutter>& cutters,
                 double barRadius, double halfHeight = 0.0)
        : barRadius_(barRadius), halfHeight_(halfHeight)
    {
        std::istringstream in(program);
        MachineAxes axes{};
        bool known = false;
        int tool = cutters.empty() ? 0 : cutters.begin()->first;
        for (const auto& [number, cutter] : cutters)
            cutters_[number] = cutter;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] == 'T' && line.find("M6") != std::string::npos) {
                tool = std::atoi(line.c_str() + 1);
                continue;
            }
            const MachineAxes before = axes;
            const MotionLine read = readMotionLine(line, axes);
            if (!read.motion)
                continue;
            const bool wasKnown = known;
            known = known || read.given[2];
            if (!wasKnown || !cutters_.count(tool))
                continue;
            const double reach = std::max(std::fabs(before[2]), std::fabs(axes[2]));
            const double arc = std::fabs(axes[3] - before[3]) * M_PI / 180.0 * reach;
            const double travel =
                std::max({std::fabs(axes[0] - before[0]), std::fabs(axes[2] - before[2]), arc});
            const int n = std::max(1, int(std::ceil(travel / kSample)));
            for (int s = 1; s <= n; ++s) {
                const double f = double(s) / n;
                Pose p;
                p.x = before[0] + f * (axes[0] - before[0]);
                p.y = before[1] + f * (axes[1] - before[1]);
                p.z = before[2] + f * (axes[2] - before[2]);
                p.a = (before[3] + f * (axes[3] - before[3])) * M_PI / 180.0;
                p.tool = tool;
                poses_.push_back(p);
            }
        }
        std::sort(poses_.begin(), poses_.end(),
                  [](const Pose& a, const Pose& b) { return a.x < b.x; });
        for (const auto& [number, cutter] : cutters_)
            widest_ = std::max(widest_, cutter.diameter / 2.0);
    }

    // The bar's own radius along the ray at turn `a` (radians).
    double barAt(double a) const
    {
        if (halfHeight_ <= 0.0)
            return barRadius_;
        const double s = std::fabs(std::sin(a)), c = std::fabs(std::cos(a));
        return std::min(s > 1e-12 ? barRadius_ / s : 1e9, c > 1e-12 ? halfHeight_ / c : 1e9);
    }

    // The outermost radius of material left on the ray at program X `x`
    // and turn `degrees`, at most the bar's.
    double top(double x, double degrees) const
    {
        const double theta = degrees * M_PI / 180.0;
        std::vector<std::pair<double, double>> taken;
        const auto first =
            std::lower_bound(poses_.begin(), poses_.end(), x - widest_,
                             [](const Pose& p, double value) { return p.x < value; });
        for (auto it = first; it != poses_.end() && it->x <= x + widest_; ++it) {
            const turned::Cutter& cutter = cutters_.at(it->tool);
            std::pair<double, double> cut;
            if (interval(cutter, x - it->x, theta - it->a, it->y, it->z, cut))
                taken.push_back(cut);
        }
        double standing = barAt(theta);
        std::sort(taken.begin(), taken.end(),
                  [](const auto& a, const auto& b) { return a.second > b.second; });
        // From the bar's outside inward: each interval reaching the point
        // reached so far takes it down to its own inner end.
        bool moved = true;
        while (moved) {
            moved = false;
            for (const auto& [low, high] : taken)
                if (high >= standing && low < standing) {
                    standing = std::max(0.0, low);
                    moved = true;
                }
        }
        return standing;
    }

private:
    struct Pose
    {
        double x = 0.0, y = 0.0, z = 0.0, a = 0.0;
        int tool = 0;
    };

    // The part of the ray (radius t >= 0, at `phi` from the cutter's axis,
    // `u` along X from its tip) inside the cutter whose tip stands `tip`
    // from the axis and `across` beside the ray at its turn; false when the
    // ray misses it.
    static bool interval(const turned::Cutter& cutter, double u, double phi, double across,
                         double tip, std::pair<double, double>& out)
    {
        const double r = cutter.diameter / 2.0;
        if (std::fabs(u) >= r)
            return false;
        const double s = std::sin(phi), c = std::cos(phi);
        // Along the ray the point at radius t stands t s - across beside
        // the cutter's axis and t c - tip up it from the tip.
        const double w = std::sqrt(r * r - u * u);
        double low = 1e18, high = -1e18;
        const double foot = cutter.ball ? r : 0.0;
        // The cylinder: |t s - across| <= w and foot <= t c - tip <= foot +
        // the shank's length.
        const auto clip = [](double k, double from, double to, double& a, double& b) {
            // from <= t k <= to
            if (k > 1e-12) {
                a = std::max(a, from / k);
                b = std::min(b, to / k);
            } else if (k < -1e-12) {
                a = std::max(a, to / k);
                b = std::min(b, from / k);
            } else if (!(0.0 >= from && 0.0 <= to)) {
                b = -1e18;
            }
        };
        {
            double a = 0.0, b = 1e9;
            clip(s, across - w, across + w, a, b);
            clip(c, tip + foot, tip + foot + kShank, a, b);
            if (a <= b) {
                low = std::min(low, a);
                high = std::max(high, b);
            }
        }
        if (cutter.ball) {
            // |(u, t s - across, t c - k)| <= r, k the ball's centre.
            const double k = tip + r;
            const double half = s * across + c * k;
            const double disc = half * half - (across * across + k * k + u * u - r * r);
            if (disc >= 0.0) {
                const double root = std::sqrt(disc);
                low = std::min(low, half - root);
                high = std::max(high, half + root);
            }
        }
        if (high < 0.0 || low > high)
            return false;
        out = {std::max(0.0, low), high};
        return true;
    }

    static constexpr double kSample = 0.02;
    static constexpr double kShank = 60.0;

    double barRadius_ = 0.0;
    double halfHeight_ = 0.0;
    double widest_ = 0.0;
    std::map<int, turned::Cutter> cutters_;
    std::vector<Pose> poses_;
};

// The distance of the point at part x and radius `rho` from the surface of
// a part of revolution with no flats, through its meridian: the profile
// with its grooves' walls as segments.
inline double distanceFromTurnedSurface(const turned::TurnedPart& part, double x, double rho)
{
    std::vector<double> breaks;
    for (const glm::dvec2& p : part.profile)
        breaks.push_back(p.x);
    for (const turned::Groove& g : part.grooves)
        breaks.insert(breaks.end(), {g.x0, g.x1});
    std::sort(breaks.begin(), breaks.end());
    std::vector<glm::dvec2> meridian;
    for (const double b : breaks) {
        meridian.emplace_back(b, part.profileRadius(b, -1));
        meridian.emplace_back(b, part.profileRadius(b, 1));
    }
    // The end faces down to the axis.
    meridian.insert(meridian.begin(), glm::dvec2(part.profile.front().x, 0.0));
    meridian.emplace_back(part.profile.back().x, 0.0);
    double best = 1e18;
    const glm::dvec2 q(x, rho);
    for (std::size_t k = 0; k + 1 < meridian.size(); ++k) {
        const glm::dvec2 a = meridian[k], b = meridian[k + 1];
        const glm::dvec2 ab = b - a;
        const double len2 = glm::dot(ab, ab);
        const double f = len2 > 0.0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, glm::length(q - (a + f * ab)));
    }
    return best;
}

} // namespace brenwick::test::fouraxis
