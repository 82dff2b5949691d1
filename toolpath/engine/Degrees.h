#pragma once
// Angles in the operation records are in degrees; the engine turns them to
// radians with this pi.

namespace OffsetEngine {

inline constexpr double kPi = 3.141592653589793;

} // namespace OffsetEngine
