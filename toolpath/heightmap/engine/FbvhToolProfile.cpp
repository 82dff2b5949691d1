// The cutter footprint: the height of the cutter's end over every cell of a
// small grid, measured down from the top of its shaped part.
#include "geometry/MathConstants.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/KnifeProfile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace fbvh {

namespace {

// The name goes into the message, so the caller learns which parameter was refused.
void requireFinite(float value, const char* name)
{
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string("Tool profile: ") + name +
                                    " is not a finite number.");
}

// Refuses the shapes the profile formulas do not cover (a tip filling the
// whole cutter, a flat or upright V, a conical part without height); such a
// call would fill the footprint with infinities or divide by zero.
void checkProfile(int kind, float sizeX, float sizeY, float angle, float baseOffset,
                  float tipRadius, float taperHeight, float cellSize)
{
    requireFinite(sizeX, "sizeX");
    requireFinite(sizeY, "sizeY");
    requireFinite(angle, "angle");
    requireFinite(baseOffset, "baseOffset");
    requireFinite(tipRadius, "tipRadius");
    requireFinite(taperHeight, "taperHeight");
    if (!(std::isfinite(cellSize) && cellSize > 0.0f))
        throw std::invalid_argument("Tool profile: the cell size must be a positive number.");
    // Keeps reach - tip above zero, which the cone formulas here and in KnifeProfile divide by.
    if ((kind == 1 || kind == 3) && !(tipRadius < sizeX * 0.5f))
        throw std::invalid_argument("Tool profile: tipRadius must be below half of sizeX.");
    if (kind == 1 && !(angle > 0.0f && angle < 90.0f))
        throw std::invalid_argument("Tool profile: angle must lie between 0 and 90 degrees.");
    if (kind == 3 && !(taperHeight > 0.0f))
        throw std::invalid_argument("Tool profile: taperHeight must be above 0.");
}

// Rounds to the nearest whole number of cells and adds one: a size of 6 with cells of 0.1 gives
// 61. A size too far below zero gives 0 cells.
int cellCount(float size, float cellSize)
{
    const double count = double(size / cellSize) + 1.5;
    // The cap is applied while the count is still a double, because converting a value too large
    // for int is undefined.
    return count < 1.0 ? 0 : int(std::min(count, double(kMaxHeightMapCells)));
}

} // namespace

// Same shapes as the grid from genKnifeHeightMap, but lower by knifeHeight, which shiftedFootprint
// adds back. It does not test q against reach, so the caller must do that.
double KnifeProfile::height(double q) const
{
    switch (kind) {
    case 1:
        return q < tip ? lift : lift - rise * (q - tip) / (reach - tip);
    case 2:
        // Gives lift on the axis and lift - reach at the rim; the clamp keeps rounding there from
        // taking the root of a negative number.
        return std::sqrt(std::max(0.0, reach * reach - q * q)) + lift - reach;
    case 3:
        // The round tip ends at q = tip level with the start of the cone, since taper and rise are
        // equal up to rounding.
        return q < tip ? std::sqrt(std::max(0.0, tip * tip - q * q)) + taper + lift - rise
                       : lift - rise * (q - tip) / (reach - tip);
    default:
        return lift;
    }
}

// Derivative of height by q, zero or negative because the profile falls outwards.
double KnifeProfile::slope(double q) const
{
    switch (kind) {
    case 1:
        return q < tip ? 0.0 : -rise / (reach - tip);
    case 2:
        // The lower bound keeps the divisor at 1e-6 or more, so the near-upright side at the rim
        // gives a very steep but finite slope.
        return -q / std::sqrt(std::max(1e-12, reach * reach - q * q));
    case 3:
        return q < tip ? -q / std::sqrt(std::max(1e-12, tip * tip - q * q)) : -rise / (reach - tip);
    default:
        return 0.0;
    }
}

// Fills the grid, knifeHeight and knifeProfile together; the projections combine them, so they
// must describe the same cutter. The checks and the allocation, which can throw, come before the
// first member is changed, so a refused call keeps the previous footprint.
void FBVH::genKnifeHeightMap(int kind, float sizeX, float sizeY, float angle, float baseOffset,
                             float tipRadius, float taperHeight)
{
    checkProfile(kind, sizeX, sizeY, angle, baseOffset, tipRadius, taperHeight, cellSize);
    const int columns = cellCount(sizeX, cellSize);
    const int rows = cellCount(sizeY, cellSize);
    // Each side is capped alone in cellCount, so the product still has to be checked, in size_t to
    // avoid int overflow.
    if (std::size_t(columns) * std::size_t(rows) > kMaxHeightMapCells)
        throw std::length_error("Height map exceeds the supported cell count.");
    auto map = std::make_unique<HeightMap<float>>(columns, rows);

    // The radius comes from sizeX alone; sizeY only sets the number of rows.
    const float r = sizeX / 2;
    const float e = tipRadius;
    const float f = taperHeight;
    const float h = baseOffset;
    const auto at = [&](int c, int row) -> float& {
        return map->data[std::size_t(row) * std::size_t(columns) + std::size_t(c)];
    };
    // Distance in plan from the cutter's axis. The shapes below depend on it alone, and a cell at
    // r or beyond gets -1, which getSafeHeightPathVertex skips as outside the cutter.
    const auto distance = [&](int c, int row) {
        const float dx = footprintCellOffset(c, columns, cellSize);
        const float dy = footprintCellOffset(row, rows, cellSize);
        return std::sqrt(dx * dx + dy * dy);
    };

    switch (kind) {
    case 0:
        knifeHeight = 0.0f;
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c)
                at(c, row) = distance(c, row) < r ? h : -1.0f;
        break;
    case 1: {
        const double a = double(angle) * Math::kPiTo7Places / 180.0;
        // The angle is measured between the axis and the flank: r = 3, e = 1 and 45 degrees give a
        // rise of about 2, and a cell at q = 2 then holds about 1 + h.
        const double rise = (double(r) - double(e)) / std::tan(a);
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c) {
                const float q = distance(c, row);
                if (q < e)
                    at(c, row) = float(rise + double(h));
                else if (q < r)
                    at(c, row) = float((1.0 - double((q - e) / (r - e))) * rise) + h;
                else
                    at(c, row) = -1.0f;
            }
        knifeHeight = float(rise);
        break;
    }
    case 2:
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c) {
                const float q = distance(c, row);
                at(c, row) = q < r ? std::sqrt(r * r - q * q) + h : -1.0f;
            }
        // The half ball is as high as its radius, so the axis holds r + h and the rim falls to h.
        knifeHeight = r;
        break;
    case 3: {
        const double span = double(r) - double(e);
        const float slope = ((sizeX - 2 * e) / f) * 0.5f;
        // Works out to f again: sizeX = 6, e = 1 and f = 10 give a slope of 0.2, a span of 2 and a
        // rise of 10.
        const double rise = span / double(slope);
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c) {
                const float q = distance(c, row);
                // The round tip sits on top of the cone, from e + f + h on the axis down to f + h
                // at q = e.
                if (q < e)
                    at(c, row) = std::sqrt(e * e - q * q) + f + h;
                else if (q < r)
                    at(c, row) = float((1.0 - double((q - e) / (r - e))) * rise) + h;
                else
                    at(c, row) = -1.0f;
            }
        knifeHeight = float(rise);
        break;
    }
    default:
        break; // an unknown kind leaves the footprint all zero
    }
    knifeHeightMap = std::move(map);
    // Reset first, so an unknown kind does not keep the shape of the cutter before it.
    knifeProfile = KnifeProfile();
    if (kind >= 0 && kind <= 3) {
        knifeProfile.kind = kind;
        knifeProfile.reach = r;
        // Kinds 0 and 2 ignore tipRadius, so whatever was passed is not stored for them.
        knifeProfile.tip = kind == 1 || kind == 3 ? e : 0.0;
        knifeProfile.rise = kind == 2 ? r : knifeHeight;
        knifeProfile.taper = f;
        knifeProfile.lift = h;
    }
}

} // namespace fbvh
