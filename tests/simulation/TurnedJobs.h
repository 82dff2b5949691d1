#pragma once
// Jobs on a round bar written move by move for the verdict's tests (X along
// the axis, Z the tip's distance from it, A the turn), and the parts of
// revolution they are judged against.

#include "simulation/ProgramMoves.h"
#include "simulation/TurnedVerdict.h"
#include "tests/simulation/ProfileBall.h"
#include "tests/support/fouraxis/TurnedPart.h"

#include <algorithm>
#include <string>
#include <vector>

namespace turned_cases {

namespace turned = brenwick::test::turned;
using tridexel::MillingTool;
using verdict::Operation;

constexpr double kBarRadius = 10.0;
constexpr double kBarLength = 40.0;

inline MillingTool cutter(int kind, double radius, double flute = 20.0)
{
    MillingTool tool;
    tool.kind = kind; // 0 ball, 1 flat
    tool.radius = radius;
    tool.tipRadius = radius;
    tool.fluteLength = flute;
    tool.shoulderLength = flute;
    return tool;
}

// A machine position: X, Z and A in degrees (Y stays 0).
struct At
{
    double x, z, a;
};

// The moves through the positions, line k + 1 for the move to the k-th,
// from 5 mm above the bar over the first; cuts, or rapids when asked.
inline Operation program(const MillingTool& tool, const std::vector<At>& points, bool rapid = false)
{
    Operation out;
    out.program.tools[1] = tool;
    out.program.activeTool = tool;
    tridexel::MoveSink sink{out.program.moves};
    At from{points.front().x, kBarRadius + 5.0, points.front().a};
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::size_t first = out.program.moves.size();
        tridexel::appendMove(sink, rapid ? 1 : 0, {from.x, 0.0, from.z},
                             {points[k].x, 0.0, points[k].z}, 1, from.a, points[k].a);
        for (std::size_t m = first; m < out.program.moves.size(); ++m)
            out.program.moves[m].sourceLine = k + 1;
        from = points[k];
    }
    return out;
}

// Down to z at each station from x0 to x1 `step` apart, a whole turn at
// each; the turns go on from one station to the next.
inline std::vector<At> turning(double x0, double x1, double z, double step)
{
    std::vector<At> points;
    double a = 0.0;
    for (double x = x0; x <= x1 + 1e-9; x += step) {
        points.push_back({x, z, a});
        a += 360.0;
        points.push_back({x, z, a});
    }
    return points;
}

// The part's triangles, three corners each.
inline std::vector<glm::dvec3> corners(const turned::TurnedPart& part)
{
    std::vector<glm::dvec3> out;
    for (const auto& t : part.triangles())
        for (int k = 0; k < 3; ++k)
            out.emplace_back(t[3 * k], t[3 * k + 1], t[3 * k + 2]);
    return out;
}

// The round bar the parts stand in: radius 10, from X0 to X40.
inline verdict::Bar bar()
{
    verdict::Bar b;
    b.x0 = 0.0;
    b.x1 = kBarLength;
    b.radius = kBarRadius;
    return b;
}

// The regions named, a line each, for a failure's message.
inline std::string told(const verdict::Verdict& v)
{
    std::string out;
    for (const verdict::Region& r : v.regions)
        out += "\n  X" + std::to_string(r.low.x) + ".." + std::to_string(r.high.x) + " A" +
               std::to_string(r.low.y) + ".." + std::to_string(r.high.y) + " " +
               std::to_string(r.height) + " high";
    return out;
}

// A stretch of the part (its own X) a finishing pass stays `by` above.
struct Lift
{
    double x0 = 0.0, x1 = 0.0, by = 0.0;
};

// A finishing pass with a ball of `radius` at its drop over the part, as
// the profile gives it: a whole turn at stations `step` apart, rising
// before it moves along to the next; over `lift` that much higher.
inline Operation finishing(const turned::TurnedPart& part, double radius, double step,
                           const Lift& lift = {})
{
    const ProfileBall ball(part, -radius, part.length() + radius);
    std::vector<At> points;
    double a = 0.0;
    double previous = 0.0;
    for (double s = 0.0; s <= part.length() + 1e-9; s += step) {
        double tip = ball.centre(s, radius) - radius;
        if (s >= lift.x0 && s <= lift.x1)
            tip += lift.by;
        if (!points.empty())
            points.push_back({points.back().x, std::max(previous, tip), a});
        points.push_back({s + part.shift, std::max(previous, tip), a});
        points.push_back({s + part.shift, tip, a});
        a += 360.0;
        points.push_back({s + part.shift, tip, a});
        previous = tip;
    }
    Operation out = program(cutter(0, radius), points);
    out.allowance = 0.0;
    return out;
}

} // namespace turned_cases
