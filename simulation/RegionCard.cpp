/*
 * Moves a region's operation from the last one of its cutter to the one of that cutter that cuts
 * closest to the region's top point. The cutter is found by exact equality, then its operations
 * are measured by point-to-segment distance over their non-rapid moves with the same tool. The
 * regions are changed in place.
 */
#include "simulation/RegionCard.h"

#include "simulation/JobCutters.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace verdict {

namespace {

double distance(const glm::dvec3& at, const glm::dvec3& from, const glm::dvec3& to)
{
    const glm::dvec3 along = to - from;
    const double length = glm::dot(along, along);
    // A move with no length keeps t at 0, so the distance is to its single point and nothing is
    // divided by zero.
    const double t = length > 0.0 ? std::clamp(glm::dot(at - from, along) / length, 0.0, 1.0) : 0.0;
    return glm::length(at - (from + t * along));
}

bool sameTool(const tridexel::MillingTool& a, const tridexel::MillingTool& b)
{
    return a.kind == b.kind && a.radius == b.radius && a.fluteLength == b.fluteLength &&
           a.tipRadius == b.tipRadius && a.halfAngle == b.halfAngle;
}

// How near the operation's cutting moves with the tool pass `at`.
double nearestPass(const glm::dvec3& at, const tridexel::ParsedProgram& program,
                   const tridexel::MillingTool& tool)
{
    // Stays infinite for an operation with no cutting move of this tool.
    double nearest = std::numeric_limits<double>::infinity();
    for (const tridexel::ProgramMove& move : program.moves)
        if (!move.rapid && sameTool(toolOf(program, move.toolNumber), tool))
            nearest = std::min(nearest, distance(at, move.startPosition, move.endPosition));
    return nearest;
}

} // namespace

void nameNearestCards(std::vector<Region>& regions, const std::vector<JobCutter>& cutters,
                      const std::vector<Operation>& operations)
{
    for (Region& region : regions) {
        const auto cutter = std::find_if(cutters.begin(), cutters.end(), [&](const JobCutter& c) {
            return c.lastOperation == region.operation &&
                   2.0 * c.profile.tool().radius == region.cutterDiameter &&
                   c.profile.fluteLength() == region.fluteLength;
        });
        if (cutter == cutters.end() || cutter->operations.size() < 2)
            continue;
        double nearest = std::numeric_limits<double>::infinity();
        for (const std::size_t k : cutter->operations) {
            const double d = nearestPass(glm::dvec3(region.at, region.top), operations[k].program,
                                         cutter->profile.tool());
            // Infinity also passes against infinity, so where no operation cuts with the tool the
            // last one listed is taken.
            if (d <= nearest) {
                nearest = d;
                region.operation = k;
            }
        }
    }
}

} // namespace verdict
