// The four-axis writer leaves out vertices inside a turn in place, and only
// there: replaying the written program (X along the axis, Z the signed
// distance from it, A the turn), with each position turned back onto the
// cylinder, never leaves the toolpath by more than the writer's height
// tolerance. A turn followed by a plunge or a step along X is never merged
// into one diagonal move.
#include "geometry/MathConstants.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using brenwick::test::millingParam;

// One vertex in machine terms: along the axis, signed distance, degrees.
struct AxisState
{
    double x = 0.0;
    double z = 0.0;
    double a = 0.0;
};

// The tool's place on the workpiece: the distance turned by the angle.
glm::dvec3 onCylinder(const AxisState& s)
{
    const double a = s.a * Math::kPi / 180.0;
    return {s.x, s.z * std::cos(a), s.z * std::sin(a)};
}

std::unique_ptr<GCodeGeometry> rotaryToolpath(const std::vector<AxisState>& states)
{
    auto geometry = std::make_unique<GCodeGeometry>();
    for (const AxisState& s : states) {
        geometry->position.data.emplace_back(s.x, std::fabs(s.z), 0.0);
        geometry->color.data.emplace_back(0, 0, 1);
        geometry->vertexCodes.push_back(static_cast<int32_t>(std::lround(s.a * 1000.0)));
        geometry->vertexFlags.push_back(s.z < 0.0 ? 1 : 0);
        geometry->vertexValues.push_back(1.0);
    }
    return geometry;
}

// The machine states the program passes through, from the plunge onto the
// first vertex up to (not including) the closing retract and move clear.
std::vector<AxisState> replayed(const std::vector<std::string>& program)
{
    std::vector<AxisState> states;
    AxisState at;
    bool entered = false;
    std::vector<brenwick::test::ProgramMoveLine> motion;
    for (brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(program))
        if (!move.arc())
            motion.push_back(std::move(move));
    for (std::size_t i = 0; i + 2 < motion.size(); ++i) {
        const brenwick::test::ProgramMoveLine& move = motion[i];
        at.x = move.word('X').value_or(at.x);
        at.z = move.word('Z').value_or(at.z);
        at.a = move.word('A').value_or(at.a);
        // The plunge: a feed in Z (turning A perhaps) that moves no X or Y.
        entered = entered || (move.feed() && move.word('Z') && !move.word('X') && !move.word('Y'));
        if (entered)
            states.push_back(at);
    }
    return states;
}

double distanceToStretch(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b)
{
    const glm::dvec3 d = b - a;
    const double length2 = glm::dot(d, d);
    const double t = length2 > 0.0 ? std::clamp(glm::dot(p - a, d) / length2, 0.0, 1.0) : 0.0;
    return glm::distance(p, a + t * d);
}

// Each machine move sampled in machine terms (how the axes move together)
// and turned onto the cylinder.
std::vector<glm::dvec3> sampledOnCylinder(const std::vector<AxisState>& states)
{
    std::vector<glm::dvec3> points;
    for (std::size_t i = 0; i + 1 < states.size(); ++i) {
        for (int s = 0; s < 20; ++s) {
            const double t = s / 20.0;
            const AxisState& a = states[i];
            const AxisState& b = states[i + 1];
            points.push_back(
                onCylinder({a.x + t * (b.x - a.x), a.z + t * (b.z - a.z), a.a + t * (b.a - a.a)}));
        }
    }
    if (!states.empty())
        points.push_back(onCylinder(states.back()));
    return points;
}

// The farthest a point of `from` lies from the polyline `to`.
double farthestFrom(const std::vector<glm::dvec3>& from, const std::vector<glm::dvec3>& to)
{
    double farthest = 0.0;
    for (const glm::dvec3& p : from) {
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t j = 0; j + 1 < to.size(); ++j)
            nearest = std::min(nearest, distanceToStretch(p, to[j], to[j + 1]));
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

// The farthest the program's tool strays from the toolpath.
double farthestStray(const std::vector<AxisState>& toolpath,
                     const std::vector<std::string>& program)
{
    return farthestFrom(sampledOnCylinder(replayed(program)), sampledOnCylinder(toolpath));
}

// The farthest a point of the toolpath lies from where the program goes:
// a turn that comes back must not be cut short.
double farthestMissed(const std::vector<AxisState>& toolpath,
                      const std::vector<std::string>& program)
{
    return farthestFrom(sampledOnCylinder(toolpath), sampledOnCylinder(replayed(program)));
}

// A merged turn passes its vertices at most 0.02 over them (and never
// under them but for the grid); the 0.01 grid adds at most 0.005 along
// each axis.
constexpr double strayTolerance = 0.02 + 0.01;

TEST(FourAxisDropRule, TurnThenPlungeStaysTwoMoves)
{
    // A turn, a plunge at the end of it and a rise back: the vertex that
    // ends the turn must be written before the plunge.
    const std::vector<AxisState> toolpath = {{10, 10, 0},  {10, 10, 10}, {10, 10, 90}, {10, 5, 90},
                                             {10, 10, 90}, {12, 10, 90}, {14, 10, 90}};
    GCodeGenerator writer;
    const auto geometry = rotaryToolpath(toolpath);
    const std::vector<std::string> program = lines(writer.getGCodeForAaxis(
        geometry.get(), millingParam(), true, glm::AABB(glm::vec3(0), glm::vec3(20))));
    EXPECT_LE(farthestStray(toolpath, program), strayTolerance);
}

TEST(FourAxisDropRule, EachVertexIsReadWithItsOwnSideFlag)
{
    // A turn, a plunge, then a step across the axis: the vertex after the
    // plunge lies at the turn's distance but on the other side (its own
    // flag makes it negative), so nothing lets the turn merge into the
    // plunge.
    const std::vector<AxisState> toolpath = {{10, 10, 0},  {10, 10, 10},  {10, 10, 90},
                                             {10, 5, 90},  {10, -10, 90}, {12, -10, 90},
                                             {14, -10, 90}};
    GCodeGenerator writer;
    const auto geometry = rotaryToolpath(toolpath);
    const std::vector<std::string> program = lines(writer.getGCodeForAaxis(
        geometry.get(), millingParam(), true, glm::AABB(glm::vec3(0), glm::vec3(20))));
    EXPECT_LE(farthestStray(toolpath, program), strayTolerance);
}

// The thinning of short steps at the safe height leaves a step that turns:
// the lines after it name A only where it changes again, so without it the
// whole rest of the toolpath would run at the old angle.
TEST(FourAxisDropRule, ATurnAmongStepsAtTheSafeHeightIsKept)
{
    // A rise to the safe height, steps along X there with a turn among
    // them, and down again.
    const std::vector<AxisState> toolpath = {
        {10, 8, 0},   {10.5, 8, 0},   {10.5, 15, 0}, {11, 15, 0}, {11.5, 15, 0},
        {12, 15, 30}, {12.5, 15, 30}, {13, 15, 30},  {13, 8, 30}, {16, 8, 30}};
    GCodeGenerator writer;
    const auto geometry = rotaryToolpath(toolpath);
    const std::vector<std::string> program = lines(writer.getGCodeForAaxis(
        geometry.get(), millingParam(), true, glm::AABB(glm::vec3(0), glm::vec3(20))));
    EXPECT_LE(farthestStray(toolpath, program), strayTolerance);
    EXPECT_LE(farthestMissed(toolpath, program), strayTolerance);
}

// Random toolpaths of turns in place (one way and back), plunges and rises,
// steps along X and across the axis, as plain vertex lists and as the
// preview's segment lists (each move's two ends, so every inner vertex
// comes twice).
TEST(FourAxisDropRule, ReplayedProgramStaysOnTheToolpath)
{
    std::mt19937 random(97);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int trial = 0; trial < 100; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<AxisState> states = {{10, 10, 90}};
        const int moves = 4 + pick(12);
        for (int m = 0; m < moves; ++m) {
            AxisState next = states.back();
            switch (pick(5)) {
            case 0:
            case 1: // a turn, sometimes back
                next.a = std::max(0.0, next.a + uniform(-40, 60));
                break;
            case 2: // a plunge or rise, now and then barely one
                next.z += pick(3) == 0 ? uniform(-0.04, 0.04) : uniform(-4, 3);
                break;
            case 3: // along the axis
                next.x += uniform(-3, 3);
                break;
            default: // across the axis
                next.z = -next.z;
                break;
            }
            // Below the safe height, off the axis.
            next.z = std::clamp(next.z, -12.0, 12.0);
            if (std::fabs(next.z) < 1.0)
                next.z = 1.0;
            states.push_back(next);
        }
        for (const bool segmentForm : {false, true}) {
            std::vector<AxisState> vertices;
            if (segmentForm) {
                for (std::size_t i = 0; i + 1 < states.size(); ++i) {
                    vertices.push_back(states[i]);
                    vertices.push_back(states[i + 1]);
                }
            } else {
                vertices = states;
            }
            GCodeGenerator writer;
            const auto geometry = rotaryToolpath(vertices);
            const std::vector<std::string> program = lines(writer.getGCodeForAaxis(
                geometry.get(), millingParam(), true, glm::AABB(glm::vec3(0), glm::vec3(20))));
            const char* form = segmentForm ? "segment form" : "vertex list";
            ASSERT_LE(farthestStray(states, program), strayTolerance) << form;
            ASSERT_LE(farthestMissed(states, program), strayTolerance) << form;
        }
    }
}

// Rings round the axis at one X over faces a cutter's envelope lays out
// (a round face, a polygon's flats and corners, a flat across the bar,
// each with noise a tenth of the grid): where the program turns through a
// vertex's angle, its height is never under the vertex's by more than the
// 0.01 grid's rounding, nor over it by more than the corridor's 0.02 and
// that rounding. The old rule kept any height within 0.05 of the one
// written last, and its moves ran up to that far into the part.
TEST(FourAxisDropRule, ATurnInPlacePassesEveryVertexWithinItsCorridor)
{
    std::mt19937 random(41);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    // The 0.01 grid rounds a written height by up to 0.005 and its angle by
    // 0.005 degrees, which on a polygon's steep corners moves the height a
    // few thousandths more.
    constexpr double kGrid = 0.01;
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE(trial);
        const double radius = uniform(8.0, 18.0);
        const int sides = 3 + trial % 6;
        const double flatAt = uniform(0.85, 0.98) * radius, flatFacing = uniform(0.0, 360.0);
        const double step = uniform(0.1, 0.4);
        const auto height = [&](double degrees) {
            const double a = degrees * Math::kPi / 180.0;
            double r = radius;
            if (trial % 3 == 1) {
                // A polygon's face: the ray's distance to the side it meets.
                const double side = 2.0 * Math::kPi / sides;
                const double within = std::fmod(a, side) - side / 2.0;
                r = radius * std::cos(side / 2.0) / std::cos(within);
            } else if (trial % 3 == 2) {
                // A flat across the bar: the nearer of the round and the flat.
                const double off = std::cos(a - flatFacing * Math::kPi / 180.0);
                if (off > 0.0)
                    r = std::min(r, flatAt / off);
            }
            return r + uniform(-0.001, 0.001);
        };
        std::vector<AxisState> toolpath;
        for (double degrees = 0.0; degrees <= 720.0; degrees += step)
            toolpath.push_back({20.0, height(std::fmod(degrees, 360.0)), degrees});
        GCodeGenerator writer;
        const auto geometry = rotaryToolpath(toolpath);
        const std::vector<AxisState> program = replayed(lines(writer.getGCodeForAaxis(
            geometry.get(), millingParam(), true, glm::AABB(glm::vec3(0), glm::vec3(40)))));
        ASSERT_GE(program.size(), 2u);
        EXPECT_LT(program.size(), toolpath.size() / 2) << "the turns are thinned";
        std::size_t move = 0;
        double lowest = HUGE_VAL, highest = -HUGE_VAL;
        for (const AxisState& v : toolpath) {
            while (move + 2 < program.size() && program[move + 1].a < v.a)
                ++move;
            const AxisState& from = program[move];
            const AxisState& to = program[move + 1];
            ASSERT_TRUE(from.a - kGrid <= v.a && v.a <= to.a + kGrid) << v.a;
            const double t =
                to.a > from.a ? std::clamp((v.a - from.a) / (to.a - from.a), 0.0, 1.0) : 0.0;
            const double off = from.z + t * (to.z - from.z) - v.z;
            lowest = std::min(lowest, off);
            highest = std::max(highest, off);
        }
        EXPECT_GE(lowest, -kGrid) << "the program turns under the toolpath";
        EXPECT_LE(highest, 0.02 + kGrid) << "the program turns far over the toolpath";
    }
}

} // namespace
