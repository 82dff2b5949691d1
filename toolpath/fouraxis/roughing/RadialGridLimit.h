#pragma once
// The largest grid the axial roughing strategies allocate: a cell a byte or
// two, so a stock radius or slice count out of all proportion would exhaust
// memory long before the search finished. Both coverage planners check
// their grids and surface fields against it before allocating.

#include <cstdint>
#include <stdexcept>

namespace CoarsePath4d {

inline constexpr double kMaximumRadialGridCells = 67108864.0; // 2^26

// Throws std::length_error "Radial roughing grid exceeds the supported cell
// count" when rows x columns (worked in double, so no count overflows)
// passes the limit or is not a number.
inline void CheckRadialGridCells(double rows, double columns)
{
    const double cells = rows * columns;
    if (!(cells <= kMaximumRadialGridCells))
        throw std::length_error("Radial roughing grid exceeds the supported cell count");
}

} // namespace CoarsePath4d
