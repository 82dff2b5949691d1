#pragma once
// Stored depths that mean "not set": any depth (also several differing
// depths of the chosen objects), and the end depth of a 3D chamfer whose
// faces have differing heights. The panels show both as "-"; a generator
// must never take either for a real depth.

constexpr double kDepthNotSet = 123456789.0;
constexpr double kChamferEndDepthNotSet = 987654321.0;

inline bool isDepthNotSet(double depth)
{
    return depth == kDepthNotSet || depth == kChamferEndDepthNotSet;
}
