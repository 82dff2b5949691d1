#include "simulation/ReachEnvelope.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace verdict {

ReachEnvelope::ReachEnvelope(const CutterProfile& cutter, const GridLayout& grid,
                             const std::vector<double>& part, double floor, double margin)
    : grid_(grid), part_(part), floor_(floor)
{
    const double cell = grid.cell;
    // A side of the part lies somewhere within a cell of the last centre
    // it covers: the tool is kept a cell (and the margin) further off, so
    // that no stand it is given comes nearer the true side than the
    // margin. What lies that close to a side passes unjudged.
    const double off = cell + std::max(0.0, margin);
    pad_ = int(std::ceil((cutter.outerRadius() + off) / cell));
    for (int dr = -pad_; dr <= pad_; ++dr)
        for (int dc = -pad_; dc <= pad_; ++dc) {
            const double d = std::hypot(dc * cell, dr * cell);
            const double in = std::max(0.0, d - off);
            const double lowest = std::min(cutter.cutBottom(in), cutter.bodyBottom(in));
            if (std::isfinite(lowest))
                whole_.push_back({dc, dr, lowest});
            const double cut = cutter.cutBottom(d);
            if (std::isfinite(cut))
                cutting_.push_back({dc, dr, cut});
        }
    paddedColumns_ = grid.columns + 2 * pad_;
    drops_.assign(std::size_t(paddedColumns_) * std::size_t(grid.rows + 2 * pad_),
                  std::numeric_limits<double>::quiet_NaN());
}

double ReachEnvelope::dropAt(int column, int row)
{
    double& drop =
        drops_[std::size_t(row + pad_) * std::size_t(paddedColumns_) + std::size_t(column + pad_)];
    if (!std::isnan(drop))
        return drop;
    double highest = floor_;
    for (const Offset& o : whole_) {
        const int c = column + o.dc;
        const int r = row + o.dr;
        if (c < 0 || r < 0 || c >= grid_.columns || r >= grid_.rows)
            continue;
        const double top = part_[grid_.index(c, r)];
        if (top != kNoHeight)
            highest = std::max(highest, top - o.lift);
    }
    drop = highest;
    return drop;
}

double ReachEnvelope::at(int column, int row)
{
    double lowest = std::numeric_limits<double>::infinity();
    for (const Offset& o : cutting_) {
        const int c = column + o.dc;
        const int r = row + o.dr;
        if (c < -pad_ || r < -pad_ || c >= grid_.columns + pad_ || r >= grid_.rows + pad_)
            continue;
        lowest = std::min(lowest, dropAt(c, r) + o.lift);
    }
    return lowest;
}

} // namespace verdict
