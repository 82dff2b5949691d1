/*
 * Finds the layer regions that tabs explain. It first reduces each operation with a tab height to
 * its lowest cut and widest cutter, then tests each layer region by height and, only if that fits,
 * by the distance to the toolpath.
 */
#include "simulation/HoldingTabs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace verdict {

namespace {

// The distance in XY from the segment a-b to the box [low, high].
double segmentToBox(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& low,
                    const glm::dvec2& high)
{
    // Sampled finely enough for a cell-sized answer: the segment's points
    // clamped to the box give the gap at each.
    const double length = glm::length(b - a);
    // At least one step, so a zero-length segment still gets sampled; a length of 0.12 gives 3
    // steps and 4 points. The sampled gap is never below the true one and exceeds it by at most
    // half a step.
    const int steps = std::max(1, int(std::ceil(length / 0.05)));
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= steps; ++i) {
        const glm::dvec2 p = a + (b - a) * (double(i) / steps);
        best = std::min(best, glm::length(p - glm::clamp(p, low, high)));
    }
    return best;
}

struct TabbedCut
{
    std::size_t operation = 0;
    double lowest = 0.0; // the operation's lowest cut
    double height = 0.0; // the tab's thickness it sets
    double radius = 0.0; // of its widest cutter
};

} // namespace

void markHoldingTabs(std::vector<Region>& regions, const std::vector<Operation>& operations,
                     double cell, double tolerance)
{
    std::vector<TabbedCut> tabbed;
    for (std::size_t k = 0; k < operations.size(); ++k) {
        const Operation& operation = operations[k];
        if (!(operation.tabHeight > 0.0))
            continue;
        // Infinity marks an operation without a cutting move, which the isfinite test below then
        // drops.
        TabbedCut cut{k, std::numeric_limits<double>::infinity(), operation.tabHeight, 0.0};
        for (const tridexel::ProgramMove& move : operation.program.moves)
            if (!move.rapid)
                cut.lowest = std::min({cut.lowest, move.startPosition.z, move.endPosition.z});
        for (const auto& entry : operation.program.tools)
            cut.radius = std::max(cut.radius, entry.second.radius);
        // The active tool counts too, so a program with an empty tool table still has its cutter's
        // radius.
        cut.radius = std::max(cut.radius, operation.program.activeTool.radius);
        if (std::isfinite(cut.lowest))
            tabbed.push_back(cut);
    }
    for (Region& region : regions) {
        if (!region.layer)
            continue;
        for (const TabbedCut& cut : tabbed) {
            const double above = region.top - cut.lowest;
            // With a lowest cut of -10, a tab height of 2 and a tolerance of 0.05, a top at -8
            // passes (2), while -7.9 (2.1) and -10 (0) do not.
            if (!(above > tolerance && above <= cut.height + tolerance))
                continue;
            const auto passesOver = [&](const tridexel::ProgramMove& move) {
                return !move.rapid &&
                       segmentToBox(glm::dvec2(move.startPosition), glm::dvec2(move.endPosition),
                                    region.low, region.high) <= cut.radius + cell;
            };
            // The stored index refers to the caller's operations, so that vector must keep its
            // order for as long as the regions are used.
            const auto& moves = operations[cut.operation].program.moves;
            if (std::any_of(moves.begin(), moves.end(), passesOver)) {
                region.reason = Reason::Tab;
                region.operation = cut.operation;
                // The first matching operation in program order claims the region.
                break;
            }
        }
    }
}

} // namespace verdict
