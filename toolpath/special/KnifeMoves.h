#pragma once
// The moves of a tangential knife along one outline: travel at a raised
// height, plunges, straight cuts, lifts and blade turns, each with the
// blade angle the rotary C axis must hold. The corner rule: where the path
// turns by more than the corner angle the knife lifts, turns and plunges
// again; a smaller turn is made in the material.

#include "geometry/Polygon.h"

#include <cstdint>
#include <vector>

namespace SpecialPaths {

enum SpindleMoveType : int32_t {
    Travel = 0, // to x, y at travelZ, blade out of the material
    Plunge = 1, // down to cutZ in place
    Cut = 2,    // straight cut to x, y at cutZ
    Lift = 3,   // up to travelZ in place
    Rotate = 4, // turn the blade in place, lifted or in the material
};

struct SpindleParam
{
    double cornerAngle = 15.0; // degrees; a larger turn (by magnitude) lifts
    double cutZ = 0.0;
    double travelZ = 0.0;
    double angleOffset = 0.0; // degrees, added to every blade angle
    // Plunges that start a run of cuts are made this far before the cut's
    // start, backwards along its first segment.
    double bladeOffset = 0.0;
    // The first angle of a run from the run's first point seen from the
    // origin instead of its first segment.
    bool startAngleFromPosition = false;
    double epsilon = 0.0000001; // points this close in x and y are equal
};

struct SpindleMove
{
    int32_t type = Travel;
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0; // degrees in [0, 360)
    double z = 0.0;
};

// Blade angle of the direction (dx, dy): 180 - atan2(dy, dx) in degrees
// plus the offset, reduced into [0, 360).
double bladeAngle(double dx, double dy, double angleOffset);

// The outline's moves in machining order; empty without a usable point.
std::vector<SpindleMove> buildSpindlePath(const glm::polygon& outline, const SpindleParam& param);

// One move list per group: its polygons' moves one after the other.
std::vector<std::vector<SpindleMove>>
buildSpindlePaths(const std::vector<std::vector<glm::polygon>>& groups, const SpindleParam& param);

} // namespace SpecialPaths
