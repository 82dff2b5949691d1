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

// Degrees to radians worked as `degrees * kPi / 180.0`: the product with pi
// first, then the quotient. The programs and files written from angles were
// worked in that order, which a product with kRadPerDeg can round apart by
// a bit, so code that held the inline form calls this.
inline constexpr double radiansOf(double degrees)
{
    return degrees * kPi / 180.0;
}

// Shortened values of pi that some results are defined with: the slope
// angles, arc steps, ramp angles, corner chords and tool outlines that files,
// G-code and the stored outlines hold were worked with these, and a full pi
// would move them. They are spelled here, named for what they are, and
// nowhere else; new code uses the full values above.
inline constexpr double kPiTo7Places = 3.1415926;
inline constexpr double kPiTo9Places = 3.141592653;
inline constexpr double kPiTo11Places = 3.14159265359;
inline constexpr float kPiTo5PlacesF = 3.14159f;
inline constexpr float kPiTo6PlacesF = 3.141593f;
inline constexpr float kTwoPiTo6PlacesF = 6.283185f;

} // namespace Math
