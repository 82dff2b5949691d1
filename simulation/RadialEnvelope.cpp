#include "simulation/RadialEnvelope.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace verdict {

RadialEnvelope::RadialEnvelope(const CutterProfile& cutter, const RotaryLayout& grid,
                               const std::vector<double>& part, double margin)
    : cutter_(cutter), grid_(grid), part_(part)
{
    // As over a block: a side lies somewhere within a cell of the last
    // centre it covers, so the tool is kept a cell and the margin off.
    off_ = grid.cell + std::max(0.0, margin);
    pad_ = int(std::ceil((cutter.outerRadius() + off_) / grid.cell));
    columnTop_.assign(std::size_t(grid.columns), 0.0);
    for (int column = 0; column < grid.columns; ++column)
        for (int row = 0; row < grid.rows; ++row)
            columnTop_[std::size_t(column)] =
                std::max(columnTop_[std::size_t(column)], part[grid.index(column, row)]);
    drops_.assign(std::size_t(grid.columns + 2 * pad_) * std::size_t(grid.rows),
                  std::numeric_limits<double>::quiet_NaN());
}

double RadialEnvelope::dropAt(int column, int row)
{
    double& drop = drops_[std::size_t(grid_.wrap(row)) * std::size_t(grid_.columns + 2 * pad_) +
                          std::size_t(column + pad_)];
    if (!std::isnan(drop))
        return drop;
    const double wide = cutter_.outerRadius() + off_;
    const double step = grid_.angleStep();
    double highest = 0.0; // never past the axis
    for (int c = std::max(0, column - pad_); c <= std::min(grid_.columns - 1, column + pad_); ++c) {
        const double top = columnTop_[std::size_t(c)];
        if (top == kNoRadius || top <= highest)
            continue;
        ToolRay ray;
        ray.across = (c - column) * grid_.cell;
        // Out from the stand's own ray both ways, while the part there
        // could still hold the tool higher.
        for (int k = 0; k <= grid_.rows / 2; ++k) {
            const double turn = k * step;
            const double s = std::sin(turn);
            const double far = s > 1e-12 ? std::min(top, wide / s) : top;
            if (turn >= Math::kHalfPi || far * std::cos(turn) <= highest)
                break;
            for (const int sign : {1, -1}) {
                if (k == 0 && sign < 0)
                    continue;
                const double radius = part_[grid_.index(c, row + sign * k)];
                if (radius == kNoRadius || radius <= highest)
                    continue;
                ray.turn = sign * turn;
                highest = std::max(highest, cutter_.lowestClearTip(ray, radius, off_));
            }
        }
    }
    drop = highest;
    return drop;
}

double RadialEnvelope::at(int column, int row)
{
    const double reach = cutter_.profile().cuttingRadius();
    const double step = grid_.angleStep();
    // The cutting edge enters this ray no nearer the axis than the part's
    // surface less the margin: the stands round it that far cover it.
    const double base = part_[grid_.index(column, row)] - off_ - grid_.cell;
    const double half = base > reach ? std::asin(reach / base) + step : Math::kHalfPi;
    const int rows = std::min(grid_.rows / 2, int(std::ceil(half / step)));
    const int columns = int(std::ceil(reach / grid_.cell));
    double nearest = std::numeric_limits<double>::infinity();
    for (int dc = -columns; dc <= columns; ++dc) {
        const int c = column + dc;
        if (c < -pad_ || c >= grid_.columns + pad_)
            continue;
        for (int dr = -rows; dr <= rows; ++dr) {
            ToolRay ray;
            ray.across = -dc * grid_.cell;
            ray.turn = -dr * step;
            ray.tip = dropAt(c, row + dr);
            nearest = std::min(nearest, cutter_.edgeEntry(ray));
        }
    }
    return nearest;
}

} // namespace verdict
