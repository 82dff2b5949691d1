/*
 * Cuts machine moves into straight pieces in the stock frame and pushes them into a bounded list.
 * An arc is first cut into chords in machine coordinates; each chord then goes through appendMove,
 * which splits it further where A turns and only there changes frame. Within one straight move,
 * each piece starts at the very point and orientation the last one ended on, so no gaps arise.
 */
#include "simulation/ProgramMoves.h"

#include "geometry/MathConstants.h"

#include "cutsim/ArcCentre.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tridexel {

namespace {

double radians(double degrees)
{
    return Math::radiansOf(degrees);
}

} // namespace

// At a = 90 the point (x, 1, 0) becomes (x, 0, -1); x never changes.
glm::dvec3 toStockFrame(const glm::dvec3& p, double a)
{
    const double t = radians(-a);
    const double c = std::cos(t);
    const double s = std::sin(t);
    return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}

// Angles 360 degrees apart give quaternions of opposite sign for the same rotation.
glm::dquat stockOrientation(double a)
{
    const double half = radians(-a) / 2.0;
    const double w = std::cos(half);
    const double x = std::sin(half);
    const double norm = std::sqrt(w * w + x * x);
    if (!(norm > 0.0)) {
        return glm::dquat(1.0, 0.0, 0.0, 0.0);
    }
    return glm::dquat(w / norm, x / norm, 0.0, 0.0);
}

void MoveSink::push(const ProgramMove& move)
{
    if (moves.size() >= maxMoves) {
        throw std::length_error("G-code has too many moves to simulate");
    }
    moves.push_back(move);
}

void appendMove(MoveSink& sink, std::int32_t rapid, const glm::dvec3& start, const glm::dvec3& end,
                std::int32_t toolNumber, double a0, double a1)
{
    // A turn in place is kept: the tool stands still on the machine but may move in the stock's
    // frame.
    if (glm::length(end - start) <= 1e-9 && std::fabs(a1 - a0) <= 1e-9) {
        return;
    }
    // Counted in double first: a huge angle must not overflow the count.
    // A rapid turns the bar as a feed does: in the stock's frame the tool
    // goes round it, and one straight piece would run a chord through it.
    const double wanted = std::ceil(std::fabs(a1 - a0) / 2.0);
    // A turn of 5 degrees gives ceil(2.5) = 3 pieces. Past 131072 degrees the cap makes each piece
    // turn more than 2 degrees.
    const int n = static_cast<int>(std::clamp(wanted, 1.0, 65536.0));
    glm::dvec3 previousPoint = toStockFrame(start, a0);
    glm::dquat previousOrientation = stockOrientation(a0);
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        // Interpolated in machine coordinates and turned afterwards, so the piece ends lie on the
        // curve the tool follows round the stock.
        const glm::dvec3 p = i == n ? end : start + (end - start) * t;
        const double a = i == n ? a1 : a0 + (a1 - a0) * t;
        ProgramMove move;
        move.rapid = rapid;
        move.startPosition = previousPoint;
        move.startOrientation = previousOrientation;
        move.endPosition = toStockFrame(p, a);
        move.endOrientation = stockOrientation(a);
        move.toolNumber = toolNumber;
        sink.push(move);
        previousPoint = move.endPosition;
        previousOrientation = move.endOrientation;
    }
}

void appendArc(MoveSink& sink, bool clockwise, const glm::dvec3& start, const glm::dvec3& end,
               double centreX, double centreY, std::int32_t toolNumber, double a0, double a1)
{
    appendPlaneArc(sink, 0, 1, clockwise, start, end, centreX, centreY, toolNumber, a0, a1);
}

void appendPlaneArc(MoveSink& sink, int u, int v, bool clockwise, const glm::dvec3& start,
                    const glm::dvec3& end, double centreX, double centreY, std::int32_t toolNumber,
                    double a0, double a1, std::int64_t turns)
{
    // The axis numbers 0, 1 and 2 add up to 3, so this is the remaining axis; u and v must differ.
    const int w = 3 - u - v;
    const double r = std::hypot(start[u] - centreX, start[v] - centreY);
    if (r <= 1e-10) {
        appendMove(sink, 0, start, end, toolNumber, a0, a1);
        return;
    }
    const double angle0 = std::atan2(start[v] - centreY, start[u] - centreX);
    const double sweep =
        cutsim::arcSweep(start[u], start[v], end[u], end[v], centreX, centreY, clockwise, turns);
    const double extraTurns = static_cast<double>(std::max<std::int64_t>(turns, 1) - 1);
    // The move list's own bound ends a program of too many pieces.
    const double most = std::min(4096.0 * (1.0 + extraTurns), double(kMaxProgramMoves) + 1.0);
    // A quarter circle of radius 10 is about 15.71 long and gives ceil(78.54) = 79 chords.
    double wanted = std::ceil(std::fabs(sweep) * r / 0.2);
    if (!(wanted <= most)) {
        wanted = most;
    }
    const int n = wanted < 5.0 ? 4 : static_cast<int>(wanted);
    glm::dvec3 previous = start;
    double previousA = a0;
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        glm::dvec3 p;
        p[u] = centreX + r * std::cos(angle0 + sweep * t);
        p[v] = centreY + r * std::sin(angle0 + sweep * t);
        p[w] = start[w] + (end[w] - start[w]) * t;
        const double a = a0 + (a1 - a0) * t;
        if (i == n) {
            // The radius comes from the start alone; landing on the given end lets the last chord
            // take up any difference.
            p = end;
        }
        // A chord that turns A by 3 degrees becomes two pieces here, so the list may gain more
        // than n.
        appendMove(sink, 0, previous, p, toolNumber, previousA, i == n ? a1 : a);
        previous = p;
        previousA = i == n ? a1 : a;
    }
}

} // namespace tridexel
