#include "tests/audit/AuditMovePath.h"

#include <cmath>

namespace audit {

namespace {

constexpr double kArcHalfTurn = 3.14159265358979323846;

// An arc's start angle about its centre and the angle it sweeps (the
// same point is a full turn).
struct ArcTurn
{
    double start, sweep, radius;
};

ArcTurn arcTurn(const Move& move)
{
    const double cx = move.centre[0], cy = move.centre[1];
    const double a0 = std::atan2(move.from[1] - cy, move.from[0] - cx);
    const double a1 = std::atan2(move.to[1] - cy, move.to[0] - cx);
    double sweep = move.code == 2 ? a0 - a1 : a1 - a0;
    while (sweep <= 1e-12)
        sweep += 2.0 * kArcHalfTurn;
    return {a0, sweep, std::hypot(move.from[0] - cx, move.from[1] - cy)};
}

} // namespace

void pointOn(const Move& move, double t, double out[4])
{
    // A line's end is its own target, to the bit: the next move starts there.
    for (int k = 0; k < 4; ++k)
        out[k] = t == 1.0 ? move.to[k] : move.from[k] + t * (move.to[k] - move.from[k]);
    if (move.code != 2 && move.code != 3)
        return;
    const ArcTurn arc = arcTurn(move);
    const double a = arc.start + (move.code == 2 ? -1.0 : 1.0) * arc.sweep * t;
    out[0] = move.centre[0] + arc.radius * std::cos(a);
    out[1] = move.centre[1] + arc.radius * std::sin(a);
}

double moveLength(const Move& move)
{
    const double dz = move.to[2] - move.from[2];
    const double radius =
        0.5 * (std::hypot(move.from[1], move.from[2]) + std::hypot(move.to[1], move.to[2]));
    const double turn = std::fabs(move.to[3] - move.from[3]) * kArcHalfTurn / 180.0 * radius;
    double plane = std::hypot(move.to[0] - move.from[0], move.to[1] - move.from[1]);
    if (move.code == 2 || move.code == 3) {
        const ArcTurn arc = arcTurn(move);
        plane = arc.radius * arc.sweep;
    }
    return std::sqrt(plane * plane + dz * dz + turn * turn);
}

} // namespace audit
