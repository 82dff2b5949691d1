#pragma once
// cylinderDemand for the envelope's walk, where the angle is one of the
// map's column steps and the axial offset a whole number of rows: the
// square roots and quotients that depend on those alone are worked out
// once an envelope, and each call does the rest of cylinderDemand's own
// arithmetic in its own order, so it answers with the very same bits.
// A flat end and a ball take the tables; other kinds call
// cylinderDemand.

#include "toolpath/heightmap/engine/KnifeProfile.h"
#include "toolpath/heightmap/rotary/CylinderEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace fbvh {

class AngleDemand
{
public:
    // Angles m * step for m up to `quarter` (cosines and |sines| as the
    // walk holds them), row offsets up to `window` rows of `pitch`.
    AngleDemand(const KnifeProfile& knife, const std::vector<double>& cosines,
                const std::vector<double>& sines, int window, double pitch)
        : knife(knife), cosines(cosines), sines(sines), pitch(pitch), rows(std::size_t(window) + 1),
          tabled(knife.kind == 0 || knife.kind == 2)
    {
        if (!tabled)
            return;
        across.resize(rows);
        acrossSquared.resize(rows);
        for (std::size_t d = 0; d < rows; ++d) {
            const double u = double(d) * pitch;
            acrossSquared[d] = knife.reach * knife.reach - u * u;
            across[d] = std::sqrt(acrossSquared[d]);
        }
        const std::size_t angles = cosines.size();
        edge.resize(angles * rows);
        tangent.resize(knife.kind == 2 ? angles * rows : 0);
        beside.resize(tangent.size());
        for (std::size_t m = 0; m < angles; ++m)
            for (std::size_t d = 0; d < rows; ++d) {
                const double c = cosines[m], s = sines[m], w = across[d];
                const std::size_t at = m * rows + d;
                edge[at] = w / s * (1.0 - 1e-9);
                if (knife.kind == 2) {
                    tangent[at] = w * c / s;
                    beside[at] = w / s + knife.lift - knife.reach;
                }
            }
    }

    // What cylinderDemand(knife, S, cosines[m], sines[m], d * pitch)
    // answers; d may be negative.
    double operator()(double S, int m, int d) const
    {
        const double c = cosines[std::size_t(m)], s = sines[std::size_t(m)];
        const auto row = std::size_t(d < 0 ? -d : d);
        if (!tabled)
            return cylinderDemand(knife, S, c, s, double(d) * pitch);
        const std::size_t at = std::size_t(m) * rows + row;
        const double limit = std::min(S, edge[at]);
        if (knife.kind == 0)
            return limit * c + knife.lift;
        if (tangent[at] < limit)
            return beside[at];
        return limit * c + std::sqrt(std::max(0.0, acrossSquared[row] - limit * limit * s * s)) +
               knife.lift - knife.reach;
    }

private:
    const KnifeProfile& knife;
    const std::vector<double>& cosines;
    const std::vector<double>& sines;
    double pitch;
    std::size_t rows;
    bool tabled;
    std::vector<double> across, acrossSquared, edge, tangent, beside;
};

} // namespace fbvh
