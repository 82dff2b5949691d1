#pragma once
// The centre of a G2/G3 arc both G-code readers follow: from the plane's
// centre words (offsets from the start, or the centre itself after G90.1)
// or from R, and the refusals of an arc that has none. A template over the
// reader's number type, as the drilling cycles are; each reader cuts the
// arc into its own pieces.
#include "cutsim/Pi.h"
#include "cutsim/ProgramModes.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace cutsim {

// The in-plane axes (0 X, 1 Y, 2 Z) of G17, G18 and G19 and their centre
// letters. G18's (x, z) order runs against its view from +Y, so its
// clockwise turns the other way in (u, v).
struct ArcPlaneAxes
{
    int u, v;
    char uLetter, vLetter;
    bool flipped;
};

inline ArcPlaneAxes arcPlaneAxes(std::int32_t plane)
{
    if (plane == 180) {
        return {0, 2, 'I', 'K', true};
    }
    if (plane == 190) {
        return {1, 2, 'J', 'K', false};
    }
    return {0, 1, 'I', 'J', false};
}

// An arc line's centre words as written: the plane's two letters and R
// (left out where the reader gives R another meaning).
template <typename Real> struct ArcCentreWords
{
    std::optional<Real> u, v, r;
};

// The centre as offsets from the start in the plane's (u, v); a refusal
// (without the line number) when the line gives no arc.
template <typename Real> struct ArcCentre
{
    Real u = Real(0), v = Real(0);
    std::string refusal;
};

inline std::string arcFixedMillimetres(double value)
{
    char text[32];
    const auto done = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    return std::string(text, done.ptr);
}

// R's centre: a positive radius takes the arc of at most 180 degrees, a
// negative one the longer arc. Worked in double whatever the reader's type.
template <typename Real>
ArcCentre<Real> radiusArcCentre(Real radius, bool clockwise, double su, double sv, double eu,
                                double ev)
{
    ArcCentre<Real> centre;
    const double du = eu - su, dv = ev - sv;
    const double chord = std::hypot(du, dv);
    const double size = std::fabs(static_cast<double>(radius));
    const double half = chord / 2.0;
    // Programs round their end points, so a radius a hair short of half the
    // chord still means the half circle.
    if (!(chord > 1e-5) || !std::isfinite(chord) || !std::isfinite(size) ||
        size < half - 1e-3 * std::max(1.0, size)) {
        centre.refusal = "the arc radius does not reach its end point";
        return centre;
    }
    const double h = size > half ? std::sqrt(size * size - half * half) : 0.0;
    // The shorter arc's centre lies right of the chord when clockwise.
    const double side = (clockwise ? 1.0 : -1.0) * (radius < Real(0) ? -1.0 : 1.0);
    centre.u = static_cast<Real>(du / 2.0 + side * h * dv / chord);
    centre.v = static_cast<Real>(dv / 2.0 - side * h * du / chord);
    return centre;
}

// The centre of a G2 (g2) or G3 line from `start` to `target`, both in the
// program's frame.
template <typename Real>
ArcCentre<Real> arcCentre(const ArcCentreWords<Real>& words, const ProgramModes<Real>& modes,
                          bool g2, const glm::vec<3, Real>& start, const glm::vec<3, Real>& target)
{
    const ArcPlaneAxes axes = arcPlaneAxes(modes.plane);
    const std::string missing =
        std::string("G2/G3 arcs require ") + axes.uLetter + "/" + axes.vLetter + " or R";
    ArcCentre<Real> centre;
    if (!words.u && !words.v) {
        // Without a centre the arc is unknown; drawing it straight would
        // show a cut the machine never makes.
        if (!words.r) {
            centre.refusal = missing;
            return centre;
        }
        return radiusArcCentre<Real>(*words.r * modes.unitScale, g2 != axes.flipped, start[axes.u],
                                     start[axes.v], target[axes.u], target[axes.v]);
    }
    // An offset left out is 0, as programs write "G2 X10 Y0 I5"; an
    // absolute centre (G90.1) needs both its coordinates.
    if (modes.absoluteCentres && (!words.u || !words.v)) {
        centre.refusal = missing;
        return centre;
    }
    centre.u = words.u ? *words.u * modes.unitScale : Real(0);
    centre.v = words.v ? *words.v * modes.unitScale : Real(0);
    if (modes.absoluteCentres) {
        centre.u += modes.offset[axes.u] - start[axes.u];
        centre.v += modes.offset[axes.v] - start[axes.v];
    }
    // A centre not as far from the end as from the start is no arc: most
    // often offsets written for the other centre mode.
    const Real cu = start[axes.u] + centre.u, cv = start[axes.v] + centre.v;
    const Real r0 = std::hypot(start[axes.u] - cu, start[axes.v] - cv);
    const Real r1 = std::hypot(target[axes.u] - cu, target[axes.v] - cv);
    if (std::fabs(r1 - r0) > Real(0.05) + Real(1e-3) * r0) {
        centre.refusal = "the arc's end is " + arcFixedMillimetres(static_cast<double>(r1)) +
                         " mm from its centre but its start " +
                         arcFixedMillimetres(static_cast<double>(r0)) +
                         " mm (are the centres absolute, G90.1?)";
    }
    return centre;
}

// An arc whose end lies this close to its start, in millimetres, goes all
// the way round: programs round their end points.
inline constexpr double kArcClosingDistance = 0.00001;

// The signed sweep, in radians, of an arc in its plane's (u, v) about the
// centre (cu, cv) from (su, sv) to (eu, ev), clockwise (negative) or not,
// with P's `turns`: an end within kArcClosingDistance of its start is a
// whole turn, any other end the angle to it the arc's way round (above 0,
// at most a turn), and each turn past the first adds one. Every reader of
// an arc turns by this: libcutsim's pieces, the cut simulation's, the
// program's time and its reach.
inline double arcSweep(double su, double sv, double eu, double ev, double cu, double cv,
                       bool clockwise, std::int64_t turns)
{
    constexpr double fullTurn = 2.0 * kPi;
    double sweep = fullTurn;
    if (!(std::hypot(eu - su, ev - sv) <= kArcClosingDistance)) {
        const double start = std::atan2(sv - cv, su - cu);
        const double stop = std::atan2(ev - cv, eu - cu);
        sweep = clockwise ? start - stop : stop - start;
        while (sweep <= 0.0)
            sweep += fullTurn;
    }
    sweep += fullTurn * static_cast<double>(std::max<std::int64_t>(turns, 1) - 1);
    return clockwise ? -sweep : sweep;
}

// The length of an arc's path from `from` to `to` about `centre` (offsets
// from the start in the plane's (u, v)), with P's `turns` and the climb
// along the plane's third axis, its sweep arcSweep's. The readers that
// time a program and the one that estimates it for the preview measure an
// arc by this.
inline double arcPathLength(const glm::dvec3& from, const glm::dvec3& to,
                            const ArcCentre<double>& centre, const ArcPlaneAxes& axes,
                            bool clockwise, std::int64_t turns)
{
    const int w = 3 - axes.u - axes.v;
    const double cu = from[axes.u] + centre.u, cv = from[axes.v] + centre.v;
    // Clockwise as seen down the plane's third axis.
    const double sweep = std::fabs(arcSweep(from[axes.u], from[axes.v], to[axes.u], to[axes.v], cu,
                                            cv, clockwise != axes.flipped, turns));
    const double along = std::hypot(centre.u, centre.v) * sweep;
    return std::hypot(along, to[w] - from[w]);
}

} // namespace cutsim
