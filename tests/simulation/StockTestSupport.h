#pragma once
// Shared helpers of the stock tests: programs built in code and material
// probes along the dexels.

#include "simulation/ParsedProgram.h"
#include "simulation/TriDexelStock.h"

#include <glm/geometric.hpp>

#include <functional>
#include <string>

namespace brenwick::test {

inline tridexel::ProgramMove feedMove(const glm::dvec3& from, const glm::dvec3& to)
{
    tridexel::ProgramMove move;
    move.startPosition = from;
    move.endPosition = to;
    return move;
}

// Whether material remains at coordinate t of a dexel.
inline bool materialAt(const tridexel::DexelIntervalList& dexel, double t)
{
    for (const tridexel::DexelInterval& interval : dexel) {
        if (t >= interval.begin && t <= interval.end) {
            return true;
        }
    }
    return false;
}

// Distance of (x, y) from the segment a-b in the XY plane.
inline double distanceToSegmentXY(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b)
{
    const glm::dvec2 ab(b - a);
    const glm::dvec2 ap(p - a);
    const double len2 = glm::dot(ab, ab);
    const double t = len2 > 0.0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0, 1.0) : 0.0;
    return glm::length(ap - ab * t);
}

// Compares every grid with an analytic removed solid at points spaced a
// quarter cell along each dexel. removed(p, e) tells whether p lies in the
// solid grown by e; points within `band` of its surface are not judged.
// Returns the number of points that disagree and, in `first`, the first.
inline int countMismatches(const tridexel::TriDexelStock& stock,
                           const std::function<bool(const glm::dvec3&, double)>& removed,
                           double band, std::string& first)
{
    int mismatches = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const tridexel::DexelGrid& g = stock.grid(axis);
        const int u = tridexel::firstTransverse(axis);
        const int v = tridexel::secondTransverse(axis);
        for (std::uint64_t i = 0; i < g.count2; ++i) {
            for (std::uint64_t j = 0; j < g.count1; ++j) {
                glm::dvec3 p(0.0);
                p[u] = g.min1 + (static_cast<double>(j) + 0.5) * g.cell;
                p[v] = g.min2 + (static_cast<double>(i) + 0.5) * g.cell;
                const auto& dexel = g.dexels[j + i * g.count1];
                for (double t = g.axisMin + g.cell / 8; t < g.axisMax; t += g.cell / 4) {
                    p[axis] = t;
                    const bool surely = removed(p, -band);
                    const bool maybe = removed(p, band);
                    if (surely != maybe) {
                        continue;
                    }
                    if (materialAt(dexel, t) == surely) {
                        if (mismatches++ == 0) {
                            first = "axis " + std::to_string(axis) + " at (" + std::to_string(p.x) +
                                    ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
                        }
                    }
                }
            }
        }
    }
    return mismatches;
}

} // namespace brenwick::test
