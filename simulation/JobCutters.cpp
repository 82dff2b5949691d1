/*
 * Boils a job's operations down to what its replay and the judging of standing material need: two
 * figures taken before cutting, and a list of distinct cutters gathered afterwards. The list
 * depends on the replay's own results, since operations not marked as replayed add nothing to it.
 * Both walk the operations in job order and change none of them.
 */
#include "simulation/JobCutters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace verdict {

namespace {

using tridexel::MillingTool;

// Two tools count as one cutter only when all eight values are exactly equal; the tool number
// plays no part, so programs may number the same cutter differently.
auto toolKey(const MillingTool& t)
{
    return std::make_tuple(t.kind, t.radius, t.fluteLength, t.tipRadius, t.halfAngle, t.shankRadius,
                           t.shoulderLength, t.coreRadius);
}

} // namespace

const MillingTool& toolOf(const tridexel::ParsedProgram& program, std::int32_t number)
{
    // The reference returned points into `program`, so it must not outlive it.
    const auto found = program.tools.find(number);
    return found == program.tools.end() ? program.activeTool : found->second;
}

JobFigures jobFigures(const std::vector<Operation>& operations)
{
    // Infinity marks "none seen yet" and lets the first real value win; the return turns it into
    // 0.
    double allowance = std::numeric_limits<double>::infinity();
    double finest = std::numeric_limits<double>::infinity();
    for (const Operation& operation : operations) {
        if (operation.program.moves.empty())
            continue;
        allowance = std::min(allowance, std::max(0.0, operation.allowance));
        for (const auto& entry : operation.program.tools)
            if (entry.second.mechanicalTool && entry.second.radius > 0.0)
                finest = std::min(finest, entry.second.radius);
        if (operation.program.activeTool.mechanicalTool)
            finest = std::min(finest, operation.program.activeTool.radius);
    }
    return {std::isfinite(allowance) ? allowance : 0.0, std::isfinite(finest) ? finest : 0.0};
}

std::vector<JobCutter> jobCutters(const std::vector<Operation>& operations,
                                  const std::vector<OperationFaults>& faults)
{
    std::vector<JobCutter> cutters;
    for (std::size_t k = 0; k < operations.size(); ++k) {
        // `faults` is indexed like `operations` and must be at least as long.
        if (!faults[k].replayed)
            continue;
        const tridexel::ParsedProgram& program = operations[k].program;
        for (const tridexel::ProgramMove& move : program.moves) {
            if (move.rapid)
                continue;
            const MillingTool& tool = toolOf(program, move.toolNumber);
            // A thread mill cuts its thread in a hole another cutter made
            // and clears no ground: what stands elsewhere is never its to
            // cut, so it is no cutter that would have reached it.
            if (!tool.mechanicalTool || !(tool.radius > 0.0) || tool.coreRadius > 0.0)
                continue;
            const auto same = std::find_if(cutters.begin(), cutters.end(), [&](const JobCutter& c) {
                return toolKey(c.profile.tool()) == toolKey(tool);
            });
            // With an allowance of 0.2 and `leaves` of 0.5 this is 0.5; a negative allowance
            // counts as 0.
            const double allowance = std::max({0.0, operations[k].allowance, operations[k].leaves});
            if (same == cutters.end()) {
                cutters.push_back({CutterProfile(tool), k, allowance, {k}});
            } else {
                same->lastOperation = k;
                // `k` never falls, so looking at the last entry is enough to keep the list free of
                // duplicates.
                if (same->operations.back() != k)
                    same->operations.push_back(k);
                same->allowance = std::min(same->allowance, allowance);
            }
        }
    }
    return cutters;
}

} // namespace verdict
