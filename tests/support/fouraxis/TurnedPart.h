#pragma once
// Parts of revolution about X for rotary tests, made in code with their
// exact surface: a radius profile along the axis (bellies, necks, steps),
// square grooves and flat faces cut at a distance from the axis. The mesh
// is watertight (end caps), outward, one vertex column a degree; the
// surface radius at any station and angle is known without the mesh, so a
// program can be judged against the part and not against what a generator
// made of it. Angle 0 points along +Z and angles grow towards +Y, as the A
// words of the rotary programs count them.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace brenwick::test::turned {

struct Groove
{
    double x0 = 0.0, x1 = 0.0; // along the axis
    double depth = 0.0;        // into the profile
};

// A plane at `distance` from the axis, its normal at `angle` (radians),
// between x0 and x1.
struct Flat
{
    double x0 = 0.0, x1 = 0.0;
    double distance = 0.0;
    double angle = 0.0;
};

struct TurnedPart
{
    std::vector<glm::dvec2> profile; // (x, radius), x rising from 0
    std::vector<Groove> grooves;
    std::vector<Flat> flats;
    double shift = 0.0; // where the part's x = 0 lies in the file

    double length() const { return profile.empty() ? 0.0 : profile.back().x; }

    // The profile's radius at x, grooves cut in; `side` -1 or +1 reads just
    // before or after a step.
    double profileRadius(double x, int side = 0) const
    {
        const double at = x + side * 1e-9;
        double r = profile.front().y;
        for (std::size_t k = 1; k < profile.size(); ++k)
            if (at <= profile[k].x || k + 1 == profile.size()) {
                const glm::dvec2 a = profile[k - 1], b = profile[k];
                const double u = b.x > a.x ? std::clamp((at - a.x) / (b.x - a.x), 0.0, 1.0) : 1.0;
                r = a.y + u * (b.y - a.y);
                break;
            }
        for (const Groove& g : grooves)
            if (at >= g.x0 && at <= g.x1)
                r -= g.depth;
        return r;
    }

    // The surface's distance from the axis at x and angle a (radians).
    double radius(double x, double a, int side = 0) const
    {
        double r = profileRadius(x, side);
        const double at = x + side * 1e-9;
        for (const Flat& f : flats) {
            const double c = std::cos(a - f.angle);
            if (at >= f.x0 && at <= f.x1 && c > 0.0)
                r = std::min(r, f.distance / c);
        }
        return r;
    }

    double largestRadius() const
    {
        double r = 0.0;
        for (const glm::dvec2& p : profile)
            r = std::max(r, p.y);
        return r;
    }

    // Stations every `step`, at every corner of the profile and, twice
    // (just before and just after), at every step of the surface; in order.
    std::vector<std::pair<double, int>> stations(double step) const
    {
        std::set<double> steps;
        for (const Groove& g : grooves)
            steps.insert({g.x0, g.x1});
        for (const Flat& f : flats)
            steps.insert({f.x0, f.x1});
        std::set<std::pair<double, int>> out;
        const int n = int(std::ceil(length() / step));
        for (int k = 0; k <= n; ++k)
            out.insert({std::min(length(), k * step), 0});
        for (const glm::dvec2& p : profile)
            out.insert({p.x, 0});
        for (const double x : steps)
            if (x > 0.0 && x < length()) {
                out.erase({x, 0});
                out.insert({{x, -1}, {x, 1}});
            }
        return {out.begin(), out.end()};
    }

    // Outward triangles, nine floats each, in the file's frame.
    std::vector<std::array<float, 9>> triangles(int sides = 360, double step = 0.5) const
    {
        const auto rings = stations(step);
        std::vector<std::vector<glm::vec3>> at(rings.size());
        for (std::size_t k = 0; k < rings.size(); ++k)
            for (int j = 0; j < sides; ++j) {
                const double a = 2.0 * M_PI * j / sides;
                const double r = radius(rings[k].first, a, rings[k].second);
                at[k].emplace_back(float(rings[k].first + shift), float(r * std::sin(a)),
                                   float(r * std::cos(a)));
            }
        std::vector<std::array<float, 9>> out;
        const auto add = [&out](const glm::vec3& p, const glm::vec3& q, const glm::vec3& r) {
            out.push_back({p.x, p.y, p.z, q.x, q.y, q.z, r.x, r.y, r.z});
        };
        for (std::size_t k = 0; k + 1 < rings.size(); ++k)
            for (int j = 0; j < sides; ++j) {
                const int n = (j + 1) % sides;
                add(at[k][j], at[k + 1][j], at[k + 1][n]);
                add(at[k][j], at[k + 1][n], at[k][n]);
            }
        const glm::vec3 first(float(shift), 0.0f, 0.0f);
        const glm::vec3 last(float(length() + shift), 0.0f, 0.0f);
        for (int j = 0; j < sides; ++j) {
            const int n = (j + 1) % sides;
            add(first, at.front()[j], at.front()[n]);
            add(last, at.back()[n], at.back()[j]);
        }
        return out;
    }

    std::string describe() const
    {
        std::ostringstream s;
        s << "profile";
        for (const glm::dvec2& p : profile)
            s << " (" << p.x << ", " << p.y << ")";
        for (const Groove& g : grooves)
            s << "; groove " << g.x0 << ".." << g.x1 << " depth " << g.depth;
        for (const Flat& f : flats)
            s << "; flat " << f.x0 << ".." << f.x1 << " at " << f.distance << " angle "
              << f.angle * 180.0 / M_PI;
        return s.str();
    }
};

// A sphere end of `radius` as the profile's start (every 10 degrees from
// 20 off the axis to 90, its first station at x = 0); the profile goes on
// from its equator.
inline void startWithSphereEnd(TurnedPart& part, double radius)
{
    const double first = radius * (1.0 - std::cos(20.0 * M_PI / 180.0));
    for (int k = 2; k <= 9; ++k) {
        const double phi = k * 10.0 * M_PI / 180.0;
        part.profile.emplace_back(radius * (1.0 - std::cos(phi)) - first, radius * std::sin(phi));
    }
}

// Radius 8 to 18 over 70 mm, a 4 mm groove 2 mm deep, and a flat 15 mm
// from the axis across the widest belly.
inline TurnedPart bellyWithFlatAndGroove()
{
    TurnedPart p;
    p.profile = {{0, 8}, {10, 12}, {28, 18}, {42, 18}, {60, 12}, {70, 8}};
    p.grooves = {{14, 18, 2}};
    p.flats = {{26, 44, 15, 0.0}};
    return p;
}

// A part of a family drawn from the seed: 3 to 6 profile stations (its
// widest just under or over the default 35 mm bar's radius or well
// inside), up to two grooves, up to two flats, ends off the centre.
inline TurnedPart seededPart(uint32_t seed)
{
    std::mt19937 random(seed);
    const auto uniform = [&random](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    TurnedPart p;
    const double length = uniform(35, 90);
    const int stations = 3 + int(random() % 4);
    const double widest = std::array<double, 3>{17.2, 18.0, 13.0}[random() % 3];
    const int belly = 1 + int(random() % std::uint32_t(stations - 1));
    for (int k = 0; k <= stations; ++k) {
        const double x = length * k / stations;
        p.profile.emplace_back(x, k == belly ? widest : uniform(6.0, widest));
    }
    const int grooves = int(random() % 3);
    for (int g = 0; g < grooves; ++g) {
        const double x0 = uniform(2, length - 8);
        p.grooves.push_back({x0, x0 + uniform(2, 6), uniform(0.8, 2.5)});
    }
    const int flats = int(random() % 3);
    for (int f = 0; f < flats; ++f) {
        const double x0 = uniform(0, length * 0.6);
        const double x1 = std::min(length, x0 + uniform(8, length * 0.5));
        double reach = 0.0;
        for (double x = x0; x <= x1; x += 0.5)
            reach = std::max(reach, p.profileRadius(x));
        p.flats.push_back({x0, x1, reach * uniform(0.7, 0.92), uniform(0, 2 * M_PI)});
    }
    p.shift = uniform(-30, 30);
    return p;
}

} // namespace brenwick::test::turned
