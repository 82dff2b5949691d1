#pragma once
// Offsetting of paths (InflatePaths) with Clipper2's conventions on top of
// Clipper 1's ClipperOffset.

#include "geometry/clipper2/Clipper2Core.h"

#include <memory>

namespace Clipper2Lib {

// Offsets `paths` by `delta`. Closed paths (EndType::Polygon, Joined) grow
// outwards for positive delta and keep the orientation of the input; open
// paths become a band of total width |delta| (|delta| / 2 either side).
// Coordinates work on a grid of 10^-precision; a delta of 0 returns the input.
// arcTolerance is in grid units of 10^-precision and passed on unscaled, as
// in Clipper2: a chord error of e takes arcTolerance = e * 10^precision.
// arcTolerance 0 chooses the default arc density, log10(2 + |d|) * 0.25 grid
// units for an applied distance of |d| grid units.
// A delta that is not finite gives an empty result. Bevel joins (closed
// polygons only) cut each join with one straight chord between the offset edges.
// Throws Clipper2Exception for a precision outside -8..8, and with "Values
// exceed permitted range" for a coordinate (after scaling to the grid) beyond
// Clipper2's range of a quarter of the 64-bit integers.
PathsD InflatePaths(const PathsD& paths, double delta, JoinType joinType, EndType endType,
                    double miterLimit = 2.0, int precision = 2, double arcTolerance = 0.0);

Paths64 InflatePaths(const Paths64& paths, double delta, JoinType joinType, EndType endType,
                     double miterLimit = 2.0, double arcTolerance = 0.0);

// One input offset to many distances (the rings of a pocket): each
// Execute(delta) gives what InflatePaths(paths, delta, ...) gives, throwing
// as it throws, but the input is scaled, checked and handed to the
// offsetter once, not once a distance.
class InflateSeries
{
public:
    InflateSeries(const PathsD& paths, JoinType joinType, EndType endType, double miterLimit = 2.0,
                  int precision = 2, double arcTolerance = 0.0);
    ~InflateSeries();
    InflateSeries(const InflateSeries&) = delete;
    InflateSeries& operator=(const InflateSeries&) = delete;

    PathsD Execute(double delta);

private:
    struct Prepared;
    PathsD paths_;
    JoinType joinType_;
    EndType endType_;
    double miterLimit_;
    double arcTolerance_;
    double scale_;
    Paths64 scaled_;
    bool checked_ = false;
    std::unique_ptr<Prepared> prepared_;
};

} // namespace Clipper2Lib
