#pragma once
// A 4 x 4 matrix of the STL kit, column by column (elements 12 to 14 the
// translation), as far as a point transform needs it.

#include <array>

struct Matrix3D
{
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
