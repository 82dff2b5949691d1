/*
 * Replays a job's operations in order on one shared pair of height grids, then judges what is left
 * standing. Stock size and job figures fix the cell first, because both grids are laid out from
 * it. The standing part runs only after a complete replay, and uses the replay's results to pick
 * the cutters it measures against.
 */
#include "simulation/JobVerdict.h"

#include "simulation/HeightReplay.h"
#include "simulation/HoldingTabs.h"
#include "simulation/JobCutters.h"
#include "simulation/RegionCard.h"
#include "simulation/StandingRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace verdict {

namespace {

// A box needs a positive extent on all three axes, which also keeps zero widths out of the grid
// sizing.
bool blockStock(const tridexel::ParsedProgram& program)
{
    return !program.cylinderStock && program.stockMax.x > program.stockMin.x &&
           program.stockMax.y > program.stockMin.y && program.stockMax.z > program.stockMin.z;
}

} // namespace

void keepFault(std::optional<Fault>& fault, std::uint64_t line, double depth, Piece piece,
               const glm::dvec3& at)
{
    if (!fault) {
        fault = Fault{line, depth, piece, at};
        return;
    }
    fault->depth = std::max(fault->depth, depth);
}

double replayCell(double allowance, double finestRadius, double width, double depth)
{
    double cell = 2.0 * (kTolerance + std::max(0.0, allowance));
    // With no allowance the cell starts at 0.2; a finest radius of 0.5 brings it down to 0.125,
    // while a radius of 3 leaves it alone.
    if (finestRadius > 0.0)
        cell = std::min(cell, finestRadius / 4.0);
    cell = std::max(cell, 0.01);
    const double cells = (width / cell) * (depth / cell);
    if (cells > double(kMaxCells))
        cell *= std::sqrt(cells / double(kMaxCells));
    return cell;
}

Verdict judgeJob(const std::vector<Operation>& operations, const std::vector<glm::dvec3>& part)
{
    Verdict verdict;
    verdict.operations.resize(operations.size());
    const auto first = std::find_if(operations.begin(), operations.end(),
                                    [](const Operation& o) { return blockStock(o.program); });
    // Even without a block stock the caller gets one entry per operation, all unreplayed.
    if (first == operations.end())
        return verdict;
    const glm::dvec3 low = first->program.stockMin;
    const glm::dvec3 high = first->program.stockMax;

    const JobFigures figures = jobFigures(operations);
    const double allowance = figures.allowance;

    ReplayGrids grids;
    GridLayout& grid = grids.grid;
    grid.cell = replayCell(allowance, figures.finest, high.x - low.x, high.y - low.y);
    grid.low = glm::dvec2(low);
    grid.columns = std::max(1, int(std::ceil((high.x - low.x) / grid.cell)));
    grid.rows = std::max(1, int(std::ceil((high.y - low.y) / grid.cell)));
    grids.material.assign(grid.size(), high.z);
    grids.part = topHeights(grid, part);
    // Stays infinite when `part` holds no full triangle.
    double foot = std::numeric_limits<double>::infinity();
    for (std::size_t i = 2; i < part.size(); i += 3)
        foot = std::min({foot, part[i - 2].z, part[i - 1].z, part[i].z});
    // What the model holds above the stock's top is air.
    for (double& top : grids.part)
        if (top != kNoHeight)
            top = std::min(top, high.z);
    verdict.cell = grid.cell;

    // What stands is judged only when every operation that moves was
    // replayed: one left out would have cut what the others leave.
    bool whole = true;
    for (std::size_t k = 0; k < operations.size(); ++k) {
        const Operation& operation = operations[k];
        if (!operation.program.cylinderStock)
            verdict.operations[k] = replayOperation(operation, grids, kTolerance);
        verdict.replayed = verdict.replayed || verdict.operations[k].replayed;
        // An operation without moves cuts nothing, so it does not spoil `whole`; a cylinder-stock
        // one with moves does.
        whole = whole && (verdict.operations[k].replayed || operation.program.moves.empty());
    }
    verdict.whole = whole;
    const bool machined = std::any_of(operations.begin(), operations.end(), [](const Operation& o) {
        return !o.shapesPart && !o.program.moves.empty();
    });
    if (!verdict.replayed || !whole || !machined || part.size() < 3)
        return verdict;
    verdict.standingJudged = true;

    const std::vector<JobCutter> cutters = jobCutters(operations, verdict.operations);
    StandingRule rule;
    rule.allowance = allowance;
    rule.tolerance = kTolerance;
    rule.stockTop = high.z;
    // The floor never lies below the stock's underside, even where the part reaches deeper.
    rule.floor = std::isfinite(foot) ? std::max(foot, low.z) : low.z;
    // The band is as wide as the widest cutter's cutting diameter.
    for (const JobCutter& cutter : cutters)
        rule.band = std::max(rule.band, 2.0 * cutter.profile.cuttingRadius());
    verdict.regions = standingRegions(grids, part, cutters, rule);
    nameNearestCards(verdict.regions, cutters, operations);
    markHoldingTabs(verdict.regions, operations, grid.cell, kTolerance);
    return verdict;
}

} // namespace verdict
