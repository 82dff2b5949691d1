#include "simulation/ReachEnvelope.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace verdict {

namespace {

// A second difference of the drop over a cell that a tool over a plain
// slope or a top rounder than its cell does not reach: beyond it the drop
// bends (a wall's or a rim's contact begins) between the centres.
constexpr double kBend = 0.1;

} // namespace

ReachEnvelope::ReachEnvelope(const CutterProfile& cutter, const GridLayout& grid,
                             const std::vector<double>& top, const PartDrop& part, double floor,
                             double margin)
    : cutter_(cutter), grid_(grid), top_(top), part_(part), floor_(floor),
      margin_(std::max(0.0, margin))
{
    const double cell = grid.cell;
    // The stands that matter lie within the cutting radius of a cell; the
    // drops a stand's bend is read from, one cell beyond; the lattice's
    // offsets are kept with the least lift of their stands.
    pad_ = int(std::ceil(cutter.cuttingRadius() / cell)) + 2;
    const int wide = int(std::ceil((cutter.outerRadius() + margin_) / cell));
    for (int dr = -wide; dr <= wide; ++dr)
        for (int dc = -wide; dc <= wide; ++dc) {
            const double in = std::max(0.0, std::hypot(dc * cell, dr * cell) - margin_);
            const double lowest = std::min(cutter.cutBottom(in), cutter.bodyBottom(in));
            if (std::isfinite(lowest))
                whole_.push_back({dc, dr, lowest});
            // The tool anywhere within the stand's cell comes no nearer a
            // sample than half the cell's diagonal less than from its centre.
            const double far = in + cell * std::sqrt(0.5);
            const double least = std::min(cutter.cutBottom(far), cutter.bodyBottom(far));
            if (std::isfinite(least))
                shrunk_.push_back({dc, dr, least});
        }
    for (int dr = -pad_; dr <= pad_; ++dr)
        for (int dc = -pad_; dc <= pad_; ++dc) {
            const double d = std::hypot(dc * cell, dr * cell);
            const double cut = cutter.cutBottom(d);
            if (std::isfinite(cut))
                cutting_.push_back({dc, dr, cut});
            // A lattice stand lies within half a cell's diagonal of its
            // centre.
            if (d <= cutter.cuttingRadius() + cell * std::sqrt(0.5))
                near_.push_back({dc, dr, 0.0});
        }
    // Nearest first: once the floor plus an offset's lift is no lower than
    // the lowest found, no farther stand can pass lower.
    const auto byLift = [](const Offset& a, const Offset& b) { return a.lift < b.lift; };
    std::stable_sort(cutting_.begin(), cutting_.end(), byLift);
    for (Offset& o : near_) {
        const double nearest = std::max(0.0, std::hypot(o.dc, o.dr) * cell - cell * std::sqrt(0.5));
        o.lift = cutter.cutBottom(std::min(nearest, cutter.cuttingRadius()));
    }
    std::stable_sort(near_.begin(), near_.end(), byLift);
    paddedColumns_ = grid.columns + 2 * pad_;
    const std::size_t padded = std::size_t(paddedColumns_) * std::size_t(grid.rows + 2 * pad_);
    drops_.assign(padded, std::numeric_limits<double>::quiet_NaN());
    sampled_.assign(padded, std::numeric_limits<double>::quiet_NaN());
    cellBounds_.assign(padded, std::numeric_limits<double>::quiet_NaN());
    cellSamples_.assign(padded, std::numeric_limits<double>::quiet_NaN());
    bends_.assign(padded, -1);
}

std::size_t ReachEnvelope::padded(int column, int row) const
{
    return std::size_t(row + pad_) * std::size_t(paddedColumns_) + std::size_t(column + pad_);
}

bool ReachEnvelope::inPad(int column, int row) const
{
    return column >= -pad_ && row >= -pad_ && column < grid_.columns + pad_ &&
           row < grid_.rows + pad_;
}

double ReachEnvelope::dropAt(int column, int row)
{
    double& drop = drops_[padded(column, row)];
    if (std::isnan(drop))
        drop = part_.drop(cutter_, margin_, grid_.centre(column, row), sampledAt(column, row));
    return drop;
}

double ReachEnvelope::sampledAt(int column, int row)
{
    double& drop = sampled_[padded(column, row)];
    if (std::isnan(drop))
        drop = samplesDrop(whole_, column, row);
    return drop;
}

double ReachEnvelope::cellBoundAt(int column, int row)
{
    // Anywhere within the cell the tool stands no nearer any point of the
    // part than, less half the cell's diagonal, it does over the centre:
    // it drops at least as low as the tool narrowed by that.
    double& bound = cellBounds_[padded(column, row)];
    if (std::isnan(bound))
        bound = part_.drop(cutter_, margin_ - grid_.cell * std::sqrt(0.5),
                           grid_.centre(column, row), cellSamplesAt(column, row));
    return bound;
}

double ReachEnvelope::cellSamplesAt(int column, int row)
{
    double& bound = cellSamples_[padded(column, row)];
    if (std::isnan(bound))
        bound = samplesDrop(shrunk_, column, row);
    return bound;
}

double ReachEnvelope::samplesDrop(const std::vector<Offset>& offsets, int column, int row) const
{
    double highest = floor_;
    for (const Offset& o : offsets) {
        const int c = column + o.dc;
        const int r = row + o.dr;
        if (c < 0 || r < 0 || c >= grid_.columns || r >= grid_.rows)
            continue;
        const double top = top_[grid_.index(c, r)];
        if (top != kNoHeight)
            highest = std::max(highest, top - o.lift);
    }
    return highest;
}

bool ReachEnvelope::bendsAt(int column, int row)
{
    signed char& bends = bends_[padded(column, row)];
    if (bends >= 0)
        return bends != 0;
    bends = 0;
    const double here = dropAt(column, row);
    static constexpr int kAxes[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& axis : kAxes) {
        const int ac = column + axis[0], ar = row + axis[1];
        const int bc = column - axis[0], br = row - axis[1];
        if (!inPad(ac, ar) || !inPad(bc, br))
            continue;
        if (std::fabs(dropAt(ac, ar) + dropAt(bc, br) - 2.0 * here) > kBend) {
            bends = 1;
            break;
        }
    }
    return bends != 0;
}

glm::dvec2 ReachEnvelope::fineStand(int column, int row, int k) const
{
    const double step = grid_.cell / kFine;
    const int i = k % kFine, j = k / kFine;
    return grid_.centre(column, row) +
           glm::dvec2((i - 0.5 * (kFine - 1)) * step, (j - 0.5 * (kFine - 1)) * step);
}

ReachEnvelope::FineDrops& ReachEnvelope::fineDropsAt(int column, int row)
{
    auto found = fine_.find(padded(column, row));
    if (found == fine_.end()) {
        FineDrops unknown;
        unknown.exact.fill(std::numeric_limits<double>::quiet_NaN());
        unknown.quarters.fill(std::numeric_limits<double>::quiet_NaN());
        found = fine_.emplace(padded(column, row), unknown).first;
    }
    return found->second;
}

double ReachEnvelope::fineDropAt(int column, int row, int k)
{
    double& drop = fineDropsAt(column, row).exact[std::size_t(k)];
    if (std::isnan(drop))
        drop =
            part_.drop(cutter_, margin_, fineStand(column, row, k), quarterBoundAt(column, row, k));
    return drop;
}

double ReachEnvelope::quarterBoundAt(int column, int row, int k)
{
    // The quarter of the cell that holds stand k: its four stands lie
    // within half a lattice step's diagonal of the quarter's centre.
    const int i = k % kFine, j = k / kFine;
    const int quarter = (i / 2) + 2 * (j / 2);
    double& bound = fineDropsAt(column, row).quarters[std::size_t(quarter)];
    if (std::isnan(bound)) {
        const double step = grid_.cell / kFine;
        const glm::dvec2 centre =
            grid_.centre(column, row) +
            glm::dvec2((i / 2 - 0.5) * 2.0 * step, (j / 2 - 0.5) * 2.0 * step);
        bound =
            part_.drop(cutter_, margin_ - step * std::sqrt(0.5), centre, cellBoundAt(column, row));
    }
    return bound;
}

double ReachEnvelope::at(int column, int row, double judged)
{
    // Each stand is measured only where the samples' bound on its drop
    // leaves it able to pass below both the lowest found and `judged`.
    double lowest = std::numeric_limits<double>::infinity();
    for (const Offset& o : cutting_) {
        const double bound = std::min(lowest, judged);
        if (floor_ + o.lift >= bound)
            break;
        const int c = column + o.dc;
        const int r = row + o.dr;
        if (!inPad(c, r) || sampledAt(c, r) + o.lift >= bound)
            continue;
        lowest = std::min(lowest, dropAt(c, r) + o.lift);
    }
    if (lowest < judged || lowest <= floor_)
        return lowest;
    // Between the centres where the drop bends, the lattice's stands.
    const glm::dvec2 centre = grid_.centre(column, row);
    for (const Offset& o : near_) {
        if (floor_ + o.lift >= std::min(lowest, judged))
            break;
        const int c = column + o.dc;
        const int r = row + o.dr;
        if (!inPad(c, r) || cellSamplesAt(c, r) + o.lift >= std::min(lowest, judged) ||
            !bendsAt(c, r) || cellBoundAt(c, r) + o.lift >= std::min(lowest, judged))
            continue;
        for (int k = 0; k < kFine * kFine; ++k) {
            const double cut = cutter_.cutBottom(glm::length(fineStand(c, r, k) - centre));
            if (std::isfinite(cut) && cellBoundAt(c, r) + cut < std::min(lowest, judged) &&
                quarterBoundAt(c, r, k) + cut < std::min(lowest, judged))
                lowest = std::min(lowest, fineDropAt(c, r, k) + cut);
        }
    }
    return lowest;
}

} // namespace verdict
