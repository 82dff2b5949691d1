#pragma once
// Pi for libcutsim's own code and its published headers. The library is
// delivered on its own and includes nothing of the program, so it keeps its
// own constant.

namespace cutsim {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr float kPiF = static_cast<float>(kPi);

// Degrees to radians worked as the product with pi first, then the
// quotient: the stocks and maps made from these angles were worked so.
inline constexpr double degreesToRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

} // namespace cutsim
