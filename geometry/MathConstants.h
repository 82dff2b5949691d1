#pragma once
// Pi and the angle factors, spelled once. The float ones are the nearest
// floats, for code that keeps its angles in single precision (a float
// product with a double constant would be worked in double).

namespace Math {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kHalfPi = kPi / 2.0;
inline constexpr double kDegPerRad = 180.0 / kPi;
inline constexpr double kRadPerDeg = kPi / 180.0;

inline constexpr float kPiF = static_cast<float>(kPi);
inline constexpr float kTwoPiF = static_cast<float>(kTwoPi);
inline constexpr float kHalfPiF = static_cast<float>(kHalfPi);
inline constexpr float kDegPerRadF = static_cast<float>(kDegPerRad);
inline constexpr float kRadPerDegF = static_cast<float>(kRadPerDeg);

} // namespace Math
