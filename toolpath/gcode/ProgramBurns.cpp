#include "toolpath/gcode/ProgramBurns.h"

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

// Arcs are followed in steps of at most a degree: a step's chord then
// lies within 0.00015 of the radius of the arc itself.
constexpr double kArcStep = Math::kPi / 180.0;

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
        const int w = 3 - axes.u - axes.v;
        const double cu = from[axes.u] + centre.u, cv = from[axes.v] + centre.v;
        const double radius = std::hypot(centre.u, centre.v);
        const double start = std::atan2(from[axes.v] - cv, from[axes.u] - cu);
        // The same sweep the program's time measures the arc by; past one
        // turn an arc only goes round the same circle again.
        const bool negative = clockwise != axes.flipped;
        const double sweep =
            turns > 1 ? Math::kTwoPi
                      : std::fabs(cutsim::arcSweep(from[axes.u], from[axes.v], to[axes.u],
                                                   to[axes.v], cu, cv, negative, 1));
        const auto steps = static_cast<int>(std::ceil(sweep / kArcStep));
        point(from);
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const double angle = start + (negative ? -sweep : sweep) * t;
            glm::dvec3 p;
            p[axes.u] = cu + radius * std::cos(angle);
            p[axes.v] = cv + radius * std::sin(angle);
            p[w] = from[w] + (to[w] - from[w]) * t;
            point(p);
        }
        point(to);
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
