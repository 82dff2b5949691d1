#include "toolpath/special/ThreadHoleReach.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace SpecialPaths {

namespace {

// A hole's axis as the drill finds it and as the thread measures its wall
// differ by the wall's tessellation, far less than any two holes apart.
constexpr double kSameAxis = 0.1;

// Below this the lowest turn counts as at the full diameter's end.
constexpr double kDepthTolerance = 1e-3;

// A milling cutter counts as against the wall within this of it (the
// toolpath's own tolerance and the wall's tessellation), and as cutting
// below the wall's top this far under it.
constexpr double kWallTolerance = 0.05;
constexpr double kBelowTop = 0.01;

} // namespace

std::optional<ThreadHoleReach> reachOfCuts(const std::vector<glm::vec3>& feeds,
                                           const HoleCutter& cutter, const ThreadHole& hole,
                                           const std::string& operation)
{
    double deepest = -HUGE_VAL;
    for (const glm::vec3& p : feeds) {
        const double depth = -double(p.z);
        if (!(depth > hole.topDepth + kBelowTop))
            continue;
        const double from = std::hypot(double(p.x) - hole.x, double(p.y) - hole.y);
        const bool counts = cutter.drill ? from <= kSameAxis
                                         : from + cutter.radius <= hole.radius + kWallTolerance &&
                                               from + cutter.radius >= hole.radius - kWallTolerance;
        if (counts)
            deepest = std::max(deepest, depth);
    }
    if (!std::isfinite(deepest))
        return std::nullopt;
    ThreadHoleReach reach;
    reach.x = hole.x;
    reach.y = hole.y;
    if (cutter.drill) {
        reach.fullDepth = deepest - cutter.pointLength;
        reach.madeBy =
            cutter.pointLength > 0.0
                ? fmt::format("\"{}\" drills it to {:.2f} mm with a {:g}-degree point", operation,
                              deepest, std::round(10.0 * cutter.pointAngle) / 10.0)
                : fmt::format("\"{}\" cuts it flat to {:.2f} mm", operation, deepest);
    } else {
        reach.fullDepth = deepest - cutter.cornerLift;
        reach.madeBy = fmt::format("\"{}\" mills it to a floor at {:.2f} mm", operation, deepest);
    }
    return reach;
}

std::vector<ThreadHoleReach> reachesAt(const std::vector<ThreadHoleReach>& reaches, double x,
                                       double y)
{
    std::vector<ThreadHoleReach> found;
    for (const ThreadHoleReach& r : reaches)
        if (std::hypot(r.x - x, r.y - y) <= kSameAxis)
            found.push_back(r);
    return found;
}

std::string threadBelowItsHole(double x, double y, double endDepth, double offset,
                               const std::vector<ThreadHoleReach>& reaches)
{
    const std::vector<ThreadHoleReach> here = reachesAt(reaches, x, y);
    if (here.empty())
        return {};
    double full = -HUGE_VAL;
    std::string madeBy;
    for (const ThreadHoleReach& r : here) {
        full = std::max(full, r.fullDepth);
        madeBy += (madeBy.empty() ? "" : "; ") + r.madeBy;
    }
    if (!(endDepth > full + kDepthTolerance))
        return {};
    // The offset that brings the lowest turn up to the full diameter's end,
    // rounded upwards in the hole so that typing it is enough.
    const double inForce = offset < 0.0 ? offset : 0.0;
    const double wanted = std::floor((inForce - (endDepth - full)) * 100.0 + 1e-6) / 100.0;
    return fmt::format(
        "The thread reaches {:.2f} mm deep in the hole at ({:.2f}, {:.2f}), but the hole the "
        "program makes for it keeps its full diameter only {:.2f} mm deep ({}): below that the "
        "thread mill would cut solid material. The thread can reach {:.2f} mm: set its End Depth "
        "Offset to {:.2f} or less, or make the hole deeper.",
        endDepth, x, y, full, madeBy, full, wanted);
}

} // namespace SpecialPaths
