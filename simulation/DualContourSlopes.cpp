// A crossing's normal from the interval ends of the dexels beside its own:
// the cut's exact surface sampled a cell apart, where the lattice's signs
// only tell its side to a whole cell.
#include "simulation/DualContourLattice.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tridexel::dualcontour {

namespace {

// The farthest, in cells, the same surface's end may lie in the next
// dexel: steeper than this across an axis, the end beside belongs to
// another face as likely as to this one.
constexpr double kSlopeReach = 2.5;
// Slopes of both sides that differ by less than this (in coordinate per
// cell) lie on one smooth face: their mean is the central difference.
constexpr double kSameFace = 0.5;

// The end of the given kind in `dexel` nearest to t within `reach`, or NaN.
double nearestEnd(const DexelIntervalList& dexel, bool top, double t, double reach)
{
    double best = NAN;
    double bestGap = reach;
    for (const DexelInterval& interval : dexel) {
        const double at = top ? interval.end : interval.begin;
        const double gap = std::fabs(at - t);
        if (gap <= bestGap) {
            best = at;
            bestGap = gap;
        }
    }
    return best;
}

} // namespace

bool Lattice::crossSlope(int axis, int across, const Index3& p, double t, double& slope) const
{
    const double cell = (t - origin[axis]) / w;
    const std::int64_t m =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(std::lround(cell)), 1, lastCentre[axis]);
    Index3 at = p;
    at[static_cast<std::size_t>(axis)] = m;
    const DexelIntervalList* dexel = dexelThrough(across, at);
    if (dexel == nullptr) {
        return false;
    }
    const double q0 = origin[across] + static_cast<double>(p[static_cast<std::size_t>(across)]) * w;
    const double sc = origin[axis] + static_cast<double>(m) * w;
    double best = NAN;
    double bestGap = w;
    for (const DexelInterval& interval : *dexel) {
        for (const double end : {interval.begin, interval.end}) {
            const double gap = std::fabs(end - q0);
            if (gap <= bestGap) {
                best = end;
                bestGap = gap;
            }
        }
    }
    if (std::isnan(best) || std::fabs(q0 - best) <= tol) {
        return false;
    }
    // An end whose face lies flat across `axis` (the dexels beside it end
    // there too) belongs to the face across this one, as a wall's top does.
    bool bestTop = false;
    for (const DexelInterval& interval : *dexel) {
        bestTop = bestTop || interval.end == best;
    }
    for (const std::int64_t d : {-1, 1}) {
        Index3 beside = at;
        beside[static_cast<std::size_t>(axis)] = m + d;
        if (const DexelIntervalList* next = dexelThrough(across, beside)) {
            if (!std::isnan(nearestEnd(*next, bestTop, best, kSameFace * w))) {
                return false;
            }
        }
    }
    slope = (t - sc) / (q0 - best);
    return true;
}

bool Lattice::slopeNormal(int axis, const Index3& p, bool top, double t, glm::dvec3& normal) const
{
    const DexelGrid& g = m_stock.grid(axis);
    const int across[2] = {firstTransverse(axis), secondTransverse(axis)};
    const std::int64_t a = p[static_cast<std::size_t>(across[0])] - 1;
    const std::int64_t b = p[static_cast<std::size_t>(across[1])] - 1;
    const std::int64_t count[2] = {static_cast<std::int64_t>(g.count1),
                                   static_cast<std::int64_t>(g.count2)};
    const double reach = kSlopeReach * w;
    glm::dvec3 n(0.0);
    n[axis] = 1.0;
    for (int side = 0; side < 2; ++side) {
        double slope[2] = {NAN, NAN}; // toward the lower and the higher dexel
        for (int step = 0; step < 2; ++step) {
            const std::int64_t d = step == 0 ? -1 : 1;
            const std::int64_t na = side == 0 ? a + d : a;
            const std::int64_t nb = side == 0 ? b : b + d;
            if (na < 0 || nb < 0 || na >= count[0] || nb >= count[1]) {
                continue;
            }
            const DexelIntervalList& beside =
                g.dexels[static_cast<std::size_t>(na) + static_cast<std::size_t>(nb) * g.count1];
            const double at = nearestEnd(beside, top, t, reach);
            if (!std::isnan(at)) {
                slope[step] = (step == 0 ? t - at : at - t) / w;
            }
        }
        const bool lower = !std::isnan(slope[0]);
        const bool higher = !std::isnan(slope[1]);
        double rise = 0.0;
        if (lower && higher && std::fabs(slope[0] - slope[1]) < kSameFace) {
            rise = (slope[0] + slope[1]) / 2.0;
        } else if (crossSlope(axis, across[side], p, t, rise)) {
            // A point of this face within a cell, across the grid.
        } else if (!lower && !higher) {
            return false;
        } else if (!lower || !higher) {
            rise = lower ? slope[0] : slope[1];
        } else {
            // A crease: the flatter side is the face this end lies on
            // (the other's end is past the edge, on the next face).
            rise = std::fabs(slope[0]) <= std::fabs(slope[1]) ? slope[0] : slope[1];
        }
        n[across[side]] = -rise;
    }
    normal = glm::normalize(top ? n : -n);
    return true;
}

} // namespace tridexel::dualcontour
