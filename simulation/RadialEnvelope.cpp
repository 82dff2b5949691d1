#include "simulation/RadialEnvelope.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
    for (int k = 0; k <= grid.rows / 2 + 1; ++k) {
        sines_.push_back(std::sin(k * grid.angleStep()));
        cosines_.push_back(std::cos(k * grid.angleStep()));
        if (cosines_.back() > 1e-12)
            facing_ = k;
    }
    columnTop_.assign(std::size_t(grid.columns), 0.0);
    columnFoot_.assign(std::size_t(grid.columns), std::numeric_limits<double>::infinity());
    for (int column = 0; column < grid.columns; ++column)
        for (int row = 0; row < grid.rows; ++row) {
            const double radius = part[grid.index(column, row)];
            columnTop_[std::size_t(column)] = std::max(columnTop_[std::size_t(column)], radius);
            columnFoot_[std::size_t(column)] =
                std::min(columnFoot_[std::size_t(column)], std::max(0.0, radius));
        }
    drops_.assign(std::size_t(grid.columns + 2 * pad_) * std::size_t(grid.rows),
                  std::numeric_limits<double>::quiet_NaN());
}

ToolRay RadialEnvelope::rayFrom(int columns, int rows) const
{
    ToolRay ray;
    ray.across = columns * grid_.cell;
    const std::size_t k = std::size_t(std::abs(rows));
    ray.sine = rows < 0 ? -sines_[k] : sines_[k];
    ray.cosine = cosines_[k];
    return ray;
}

double RadialEnvelope::dropAt(int column, int row)
{
    double& drop = drops_[std::size_t(grid_.wrap(row)) * std::size_t(grid_.columns + 2 * pad_) +
                          std::size_t(column + pad_)];
    if (!std::isnan(drop))
        return drop;
    const double wide = cutter_.outerRadius() + off_;
    const double step = grid_.angleStep();
    const CutterProfile& profile = cutter_.profile();
    const double shoulder = std::max(profile.cuttingTop(), profile.tool().shoulderLength);
    double highest = 0.0; // never past the axis
    const bool rising = profile.coreRadius() <= 0.0;
    // From the stand's own column outward, so that the tip rises early
    // and the far rays are passed over.
    for (int i = 0; i <= 2 * pad_; ++i) {
        const int c = column + (i + 1) / 2 * (i % 2 ? 1 : -1);
        if (c < 0 || c >= grid_.columns)
            continue;
        const double top = columnTop_[std::size_t(c)];
        // No ray of the column holds the tool higher than its farthest
        // part less the least the tool's bottom rises that far across.
        const double across = std::fabs(c - column) * grid_.cell;
        const double rise = std::min(profile.cutBottom(std::max(0.0, across - off_)), shoulder);
        if (top == kNoRadius || top - rise <= highest)
            continue;
        // Out from the stand's own ray both ways, while the part there
        // could still hold the tool higher.
        for (int k = 0; k <= grid_.rows / 2; ++k) {
            const double s = sines_[std::size_t(k)];
            const double far = s > 1e-12 ? std::min(top, wide / s) : top;
            if (k * step >= Math::kHalfPi || far * cosines_[std::size_t(k)] - rise <= highest)
                break;
            for (const int sign : {1, -1}) {
                if (k == 0 && sign < 0)
                    continue;
                const double radius = part_[grid_.index(c, row + sign * k)];
                if (radius == kNoRadius || radius <= highest)
                    continue;
                // The bound the row's break reads, on this ray's own
                // radius: a tip no higher than the highest changes nothing
                // (kept a hair off it against rounding). A thread mill's
                // edge does not rise from its axis, so nothing bounds it.
                const double near = s > 1e-12 ? std::min(radius, wide / s) : radius;
                if (rising && near * cosines_[std::size_t(k)] - rise + 1e-9 <= highest)
                    continue;
                highest = std::max(
                    highest, cutter_.lowestClearTip(rayFrom(c - column, sign * k), radius, off_));
            }
        }
    }
    drop = highest;
    return drop;
}

double RadialEnvelope::at(int column, int row)
{
    const CutterProfile& profile = cutter_.profile();
    const double reach = profile.cuttingRadius();
    const double step = grid_.angleStep();
    // The cutting edge enters this ray no nearer the axis than the part's
    // surface less the margin: the stands round it that far cover it.
    const double base = part_[grid_.index(column, row)] - off_ - grid_.cell;
    const double half = base > reach ? std::asin(reach / base) + step : Math::kHalfPi;
    const int rows = std::min(grid_.rows / 2, int(std::ceil(half / step)));
    const int columns = int(std::ceil(reach / grid_.cell));
    // Nearest stands first, each passed over where it cannot come nearer
    // than the nearest entry found: its edge enters no nearer than its tip
    // raised by the edge's height that far across, over the turn's cosine
    // (as edgeEntryBound reckons it), and its drop is never below the part
    // on its own ray, nor so below the part's least radius along its
    // column. Where that least radius passes a row over, it passes over
    // every row turned farther that still faces the ray. A thread mill's
    // core leaves no edge to bound by.
    const bool bounded = profile.coreRadius() <= 0.0;
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= 2 * columns; ++i) {
        const int dc = (i + 1) / 2 * (i % 2 ? 1 : -1);
        const int c = column + dc;
        if (c < -pad_ || c >= grid_.columns + pad_)
            continue;
        const bool inside = c >= 0 && c < grid_.columns;
        const double rise = profile.cutBottom(std::abs(dc) * grid_.cell) - 1e-5;
        const double foot = inside ? columnFoot_[std::size_t(c)] : 0.0;
        for (int j = 0; j <= 2 * rows; ++j) {
            const int dr = (j + 1) / 2 * (j % 2 ? 1 : -1);
            const double cosine = cosines_[std::size_t(std::abs(dr))];
            const bool bounds = bounded && cosine > 1e-12;
            if (bounds && (foot + rise) / cosine >= nearest) {
                j = std::max(j, 2 * facing_);
                continue;
            }
            if (bounds && inside) {
                const double own = std::max(0.0, part_[grid_.index(c, row + dr)]);
                if ((own + rise) / cosine >= nearest)
                    continue;
            }
            const double tip = dropAt(c, row + dr);
            if (tip >= nearest || (bounds && (tip + rise) / cosine >= nearest))
                continue;
            ToolRay ray = rayFrom(-dc, -dr);
            ray.tip = tip;
            nearest = std::min(nearest, cutter_.edgeEntry(ray));
        }
    }
    return nearest;
}

} // namespace verdict
