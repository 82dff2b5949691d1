#pragma once
// The side offset of a chamfer: the radius of the cutter's cone at the
// height `tipOffset` above its tip, from the cutter's half angle (degrees)
// and tip diameter.

#include <optional>

namespace ChamferOffset {

// Null for a half angle outside (0, 90) degrees: the cone would have no
// radius to speak of, or none at all.
std::optional<float> sideOffset(float halfAngleDegrees, double tipDiameter, double tipOffset);

// The cone's radius gained per mm of height, for the same half angles.
std::optional<double> coneSlope(float halfAngleDegrees);

} // namespace ChamferOffset
