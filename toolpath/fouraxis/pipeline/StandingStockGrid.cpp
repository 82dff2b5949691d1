/*
 * Keeps a cylinder of stock as a grid of cells and removes those a cutter covers, reporting how
 * high above the tip the removed cells reached. The radius table is built once per cutter and then
 * looked up for each candidate cell. Two records must agree: the material flags, and for each row
 * the span that still holds material. The constructor fills both, and a cut clears flags and then
 * narrows the span of the row it worked on, so later cuts skip emptied ends.
 */
#include "toolpath/fouraxis/pipeline/StandingStockGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace FourAxisPipeline {

CutterRadiusTable::CutterRadiusTable(const ToolGeometry& tool, double step) : step_(step)
{
    if (!(step > 0.0) || !(tool.overallLength > 0.0))
        throw std::invalid_argument("A cutter table needs a positive step and tool length.");
    // With length 10 and step 4 there are three bins, holding the radii at heights 4, 8 and 10.
    // Height 5 falls in the second and reads the radius at 8, so a widening profile is never read
    // too narrow.
    const auto bins = std::size_t(std::ceil(tool.overallLength / step));
    radii_.reserve(bins);
    for (std::size_t b = 0; b < bins; ++b)
        radii_.push_back(
            ToolRadiusAtHeight(tool, std::min(double(b + 1) * step, tool.overallLength)));
}

StandingStockGrid::StandingStockGrid(double radius, double zMin, double zMax, double cell)
    : cell_(cell), radius_(radius)
{
    if (!(cell > 0.0) || !(radius > 0.0) || !(zMax > zMin))
        throw std::invalid_argument("A standing stock needs a positive cell, radius and length.");
    const double low[3] = {-radius, -radius, zMin}, high[3] = {radius, radius, zMax};
    for (std::size_t a = 0; a < 3; ++a) {
        // Rounding up makes the grid at least as long as the stock, and the origin shares the
        // excess between both ends. For radius 1 and cell 0.75, x gets 3 cells from -1.125, with
        // centres at -0.75, 0 and 0.75.
        count_[a] = std::max(1, int(std::ceil((high[a] - low[a]) / cell)));
        origin_[a] = 0.5 * (low[a] + high[a]) - 0.5 * count_[a] * cell;
    }
    material_.assign(std::size_t(count_[0]) * std::size_t(count_[1]) * std::size_t(count_[2]), 0);
    for (int k = 0; k < count_[2]; ++k) {
        const double z = centreOf(k, 2);
        if (z < zMin || z > zMax)
            continue;
        for (int j = 0; j < count_[1]; ++j)
            for (int i = 0; i < count_[0]; ++i)
                material_[index(i, j, k)] = std::hypot(centreOf(i, 0), centreOf(j, 1)) <= radius;
    }
    // Spans can be narrowed only after the flags are filled, since narrowing reads them. Each
    // starts as the full row and loses the corner cells outside the circle.
    rows_.assign(std::size_t(count_[1]) * std::size_t(count_[2]), RowSpan{});
    for (int k = 0; k < count_[2]; ++k)
        for (int j = 0; j < count_[1]; ++j) {
            RowSpan& row = rowOf(j, k);
            row = {0, count_[0] - 1};
            narrow(row, j, k);
        }
}

void StandingStockGrid::narrow(RowSpan& row, int j, int k) const
{
    // Only the ends move inward, so holes may remain inside the span and a cut must still test
    // each cell. An emptied row ends with first one past last.
    while (row.first <= row.last && !material_[index(row.first, j, k)])
        ++row.first;
    while (row.last >= row.first && !material_[index(row.last, j, k)])
        --row.last;
}

std::size_t StandingStockGrid::standing() const
{
    return std::size_t(std::count(material_.begin(), material_.end(), std::uint8_t(1)));
}

bool StandingStockGrid::standingAt(const glm::dvec3& p) const
{
    std::array<int, 3> at{};
    for (std::size_t a = 0; a < 3; ++a) {
        const double f = std::floor((p[int(a)] - origin_[a]) / cell_);
        // Written so that a NaN coordinate also fails, before the conversion to int. A point on a
        // face between two cells belongs to the higher one.
        if (!(f >= 0.0 && f < double(count_[a])))
            return false;
        at[a] = int(f);
    }
    return material_[index(at[0], at[1], at[2])] != 0;
}

double StandingStockGrid::cut(const glm::dvec3& tip, const glm::dvec3& axis,
                              const CutterRadiusTable& cutter)
{
    const double length = std::hypot(axis.x, axis.y);
    if (!(length > 0.0))
        throw std::invalid_argument("A four-axis cutter's axis must lie across the rotary axis.");
    // u points up the cutter in the x-y slice and n across it, both of unit length, so the dot
    // products below are distances in mm.
    const double ux = axis.x / length, uy = axis.y / length;
    const double nx = -uy, ny = ux; // across the axis, in the slice
    const double reach = cutter.widest();
    // Picks the cells whose centres lie from one position to the other. With origin 0 and cell 1,
    // 0.6 to 2.5 gives cells 1 and 2, centred at 1.5 and 2.5. A range just past the high end gives
    // first = count and last = count - 1, which is empty.
    const auto span = [&](double from, double to, int a, int& first, int& last) {
        first = std::clamp(int(std::ceil((from - origin_[std::size_t(a)]) / cell_ - 0.5)), 0,
                           count_[std::size_t(a)]);
        last = std::clamp(int(std::floor((to - origin_[std::size_t(a)]) / cell_ - 0.5)), -1,
                          count_[std::size_t(a)] - 1);
    };
    int k0 = 0, k1 = -1;
    span(tip.z - reach, tip.z + reach, 2, k0, k1);
    double deepest = -1.0;
    for (int k = k0; k <= k1; ++k) {
        const double dz = centreOf(k, 2) - tip.z;
        // Half the width of the widest cutter in this slice: a reach of 5 and dz of 3 leave w = 4.
        const double acrossSq = reach * reach - dz * dz;
        if (acrossSq < 0.0)
            continue;
        const double w = std::sqrt(acrossSq);
        for (int j = 0; j < count_[1]; ++j) {
            RowSpan& row = rowOf(j, k);
            if (row.first > row.last)
                continue;
            const double vy = centreOf(j, 1) - tip.y;
            // The columns whose offset vx from the tip keeps |vx nx + vy ny|
            // within w and the height vx ux + vy uy at or above the tip.
            double lo = -HUGE_VAL, hi = HUGE_VAL;
            // Dividing by a negative nx swaps the two ends, hence the min and max. When nx is near
            // zero the distance across is the same along the row, so the whole row passes or
            // fails.
            if (std::fabs(nx) > 1e-12) {
                const double e0 = (-w - vy * ny) / nx, e1 = (w - vy * ny) / nx;
                lo = std::min(e0, e1);
                hi = std::max(e0, e1);
            } else if (std::fabs(vy * ny) > w) {
                continue;
            }
            // The sign of ux decides whether the tip's height bounds the columns from below or
            // above. There is no upper height limit, because the body continues past the table.
            if (std::fabs(ux) > 1e-12) {
                const double e = -vy * uy / ux;
                if (ux > 0.0)
                    lo = std::max(lo, e);
                else
                    hi = std::min(hi, e);
            } else if (vy * uy < 0.0) {
                continue;
            }
            if (lo > hi)
                continue;
            int i0 = 0, i1 = -1;
            span(tip.x + std::max(lo, -1e9), tip.x + std::min(hi, 1e9), 0, i0, i1);
            i0 = std::max(i0, row.first);
            i1 = std::min(i1, row.last);
            for (int i = i0; i <= i1; ++i) {
                std::uint8_t& m = material_[index(i, j, k)];
                if (!m)
                    continue;
                // The bounds above used the widest radius; this is the exact test at the cell's
                // own height. With u = (0, 1) and offsets vx = 3, vy = 10, dz = 4, h is 10 and the
                // squared distance 9 + 16 = 25, so the cell goes if the radius there is at least
                // 5.
                const double vx = centreOf(i, 0) - tip.x;
                const double h = vx * ux + vy * uy;
                const double across = vx * nx + vy * ny;
                const double r = cutter.radiusAt(h);
                if (h < 0.0 || across * across + dz * dz > r * r)
                    continue;
                m = 0;
                deepest = std::max(deepest, h);
            }
            narrow(row, j, k);
        }
    }
    return deepest;
}

} // namespace FourAxisPipeline
