#include "toolpath/gcode/ProgramBurns.h"

#include "geometry/ArcBox.h"
#include "geometry/MathConstants.h"
#include "toolpath/gcode/BurnRule.h"
#include "toolpath/gcode/ProgramLines.h"

#include "cutsim/LineInterpreter.h"
#include "cutsim/ProgramWords.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace gcode {

namespace {

// An arc from `from` turning `sweep` radians (negative clockwise) about
// the centre (cu, cv) in the plane's (u, v), climbing straight along w.
struct PlaneArc
{
    glm::dvec3 from, to;
    int u, v, w;
    double cu, cv, radius, start, sweep;

    // Where the arc is after the share t of its way; its ends are the
    // interpreter's own (an end may lie off the circle by the radius the
    // controller corrects).
    glm::dvec3 at(double t) const
    {
        if (t <= 0.0)
            return from;
        if (t >= 1.0)
            return to;
        glm::dvec3 p(0.0);
        p[u] = cu + radius * std::cos(start + sweep * t);
        p[v] = cv + radius * std::sin(start + sweep * t);
        p[w] = from[w] + (to[w] - from[w]) * t;
        return p;
    }

    // The shares of the way, in (0, 1) and in order, where the arc's Z
    // passes `top`: along w in G17, round the circle (Z its v) in G18/G19.
    std::vector<double> crossings(double top) const
    {
        std::vector<double> shares;
        if (!std::isfinite(top))
            return shares;
        if (w == 2) {
            if (to.z != from.z)
                shares.push_back((top - from.z) / (to.z - from.z));
        } else {
            const double s = (top - cv) / radius;
            if (std::fabs(s) < 1.0) {
                const double low = std::min(start, start + sweep);
                const double high = std::max(start, start + sweep);
                for (const double root : {std::asin(s), Math::kPi - std::asin(s)})
                    for (double angle =
                             root + Math::kTwoPi * std::ceil((low - root) / Math::kTwoPi);
                         angle < high; angle += Math::kTwoPi)
                        shares.push_back((angle - start) / sweep);
            }
        }
        shares.erase(std::remove_if(shares.begin(), shares.end(),
                                    [](double t) { return !(t > 0.0 && t < 1.0); }),
                     shares.end());
        std::sort(shares.begin(), shares.end());
        return shares;
    }

    // Whether the arc runs below `top` between two of its crossings.
    bool below(double t0, double t1, double top) const
    {
        // A circle whose highest point reaches the top lies below it but
        // for the point it touches.
        if (w != 2 && (top - cv) / radius >= 1.0)
            return true;
        return at((t0 + t1) / 2.0).z < top;
    }
};

// The farthest the pieces the interpreter makes of a line reach out of
// the box while they burn, or while they cut below `top`.
struct BurnReach
{
    glm::dvec2 low{0.0};
    glm::dvec2 high{0.0};
    // Only what lies below it is measured (a beam burns at any height).
    double top = std::numeric_limits<double>::infinity();
    bool burning = false; // the beam is on with power above 0, or a feed cuts
    double beyond = 0.0;

    void measure(const glm::dvec3& p)
    {
        beyond = std::max({beyond, low.x - p.x, p.x - high.x, low.y - p.y, p.y - high.y});
    }

    void point(const glm::dvec3& p)
    {
        if (p.z < top)
            measure(p);
    }

    void straight(bool rapid, const glm::dvec3& from, const glm::dvec3& to, const glm::dvec3&,
                  const glm::dvec3&)
    {
        // The box is convex: a straight burn lies on it when both ends do.
        // A move that crosses the top is measured from where it crosses.
        if (rapid || !burning)
            return;
        const bool fromBelow = from.z < top, toBelow = to.z < top;
        if (!fromBelow && !toBelow)
            return;
        const auto crossing = [&] {
            return from + (to - from) * ((top - from.z) / (to.z - from.z));
        };
        measure(fromBelow ? from : crossing());
        measure(toBelow ? to : crossing());
    }

    void hole(bool rapid, const glm::dvec3& from, const glm::dvec3& to)
    {
        straight(rapid, from, to, {}, {});
    }

    void arc(const glm::dvec3& from, const glm::dvec3& to, const glm::dvec3&, const glm::dvec3&,
             const cutsim::ArcCentre<double>& centre, const cutsim::ArcPlaneAxes& axes,
             bool clockwise, std::int64_t turns)
    {
        if (!burning)
            return;
        PlaneArc path{from,
                      to,
                      axes.u,
                      axes.v,
                      3 - axes.u - axes.v,
                      from[axes.u] + centre.u,
                      from[axes.v] + centre.v,
                      std::hypot(centre.u, centre.v),
                      0.0,
                      0.0};
        path.start = std::atan2(from[axes.v] - path.cv, from[axes.u] - path.cu);
        // The same sweep the program's time measures the arc by.
        path.sweep = cutsim::arcSweep(from[axes.u], from[axes.v], to[axes.u], to[axes.v], path.cu,
                                      path.cv, clockwise != axes.flipped, turns);
        if (!(path.radius > 0.0)) {
            point(from);
            point(to);
            return;
        }
        // Each stretch below the top is measured by its exact box, from
        // where it crosses the top as a straight move is.
        std::vector<double> shares = path.crossings(top);
        shares.insert(shares.begin(), 0.0);
        shares.push_back(1.0);
        for (std::size_t k = 0; k + 1 < shares.size(); ++k)
            if (path.below(shares[k], shares[k + 1], top))
                measureStretch(path, shares[k], shares[k + 1]);
    }

    void measureStretch(const PlaneArc& path, double t0, double t1)
    {
        const glm::dvec3 a = path.at(t0), b = path.at(t1);
        const ArcBox box = arcBox(a[path.u], a[path.v], b[path.u], b[path.v], path.cu - a[path.u],
                                  path.cv - a[path.v], path.sweep * (t1 - t0));
        glm::dvec3 least(0.0), most(0.0);
        least[path.u] = box.minX, most[path.u] = box.maxX;
        least[path.v] = box.minY, most[path.v] = box.maxY;
        least[path.w] = std::min(a[path.w], b[path.w]),
        most[path.w] = std::max(a[path.w], b[path.w]);
        measure(least);
        measure(most);
    }
};

} // namespace

BurnCount countBurnsBeyondSides(const std::string& program, const glm::AABB& stock)
{
    BurnCount count;
    if (stock.isEmpty())
        return count;
    cutsim::ProgramState<double> state;
    BurnRule rule;
    BurnReach reach;
    reach.low = {stock.min.x, stock.min.y};
    reach.high = {stock.max.x, stock.max.y};
    forEachProgramLine(
        program,
        [&](const std::vector<cutsim::Word>& words, std::uint64_t lineNumber) {
            rule.read(words);
            reach.burning = rule.feedsBurn();
            cutsim::interpretLine(words, cutsim::gWordTenths(words), lineNumber, state, reach);
        },
        [] { return false; },
        [&](const cutsim::ProgramRefusal& refusal) {
            count.stoppedAt = refusal.line();
            count.reason = refusal.what();
            return true;
        });
    count.beyond = reach.beyond;
    return count;
}

double burnBeyondSides(const std::string& program, const glm::AABB& stock)
{
    return countBurnsBeyondSides(program, stock).beyond;
}

double cutBeyondSides(const std::string& program, const glm::AABB& stock)
{
    if (stock.isEmpty())
        return 0.0;
    cutsim::ProgramState<double> state;
    BurnReach reach;
    reach.low = {stock.min.x, stock.min.y};
    reach.high = {stock.max.x, stock.max.y};
    reach.top = stock.max.z;
    // Every feed, arc and drilling stroke cuts; rapids are left out by the
    // reach itself.
    reach.burning = true;
    forEachProgramLine(
        program, [&](const std::vector<cutsim::Word>& words, std::uint64_t lineNumber) {
            cutsim::interpretLine(words, cutsim::gWordTenths(words), lineNumber, state, reach);
        });
    return reach.beyond;
}

} // namespace gcode
