/*
 * Judges a job on a bar in two stages that share one set of radius grids. The programs are first
 * replayed in order over the bar's material, giving a result per operation. What still stands is
 * then gathered into regions, but only when the replay is complete enough to blame a cutter for
 * it.
 */
#include "simulation/TurnedVerdict.h"

#include "geometry/MathConstants.h"
#include "simulation/JobCutters.h"
#include "simulation/RotaryReplay.h"
#include "simulation/TurnedStanding.h"

#include <algorithm>
#include <cmath>

namespace verdict {

Verdict judgeTurnedJob(const std::vector<Operation>& operations,
                       const std::vector<glm::dvec3>& part, const Bar& bar)
{
    Verdict verdict;
    verdict.operations.resize(operations.size());
    const bool round = bar.radius > 0.0;
    // A square bar reaches farthest at its corners: half sides 30 and 40 give 50.
    const double outside = round ? bar.radius : std::hypot(bar.halfWidth, bar.halfHeight);
    const double length = bar.x1 - bar.x0;
    // Written as negated comparisons so that a NaN size is turned away too.
    if (!(length > 0.0) || !(outside > 0.0) ||
        (!round && !(bar.halfWidth > 0.0 && bar.halfHeight > 0.0)))
        return verdict;

    const JobFigures figures = jobFigures(operations);
    RotaryGrids grids;
    RotaryLayout& grid = grids.grid;
    const double around = Math::kTwoPi * outside;
    grid.cell = replayCell(figures.allowance, figures.finest, length, around);
    grid.x0 = bar.x0;
    // Rounded up so the last partial cell is covered: length 10 at cell 0.3 gives 34 columns.
    grid.columns = std::max(1, int(std::ceil(length / grid.cell)));
    grid.rows = std::max(8, int(std::ceil(around / grid.cell)));
    const std::vector<double> stock = round ? roundBarRadii(grid, bar.radius)
                                            : squareBarRadii(grid, -bar.halfWidth, bar.halfWidth,
                                                             -bar.halfHeight, bar.halfHeight);
    // A copy, because the uncut radii in stock are needed again for the part's limit and the
    // standing regions.
    grids.material = stock;
    grids.part = partRadii(grid, part);
    // What the model holds outside the bar is air.
    for (std::size_t i = 0; i < grids.part.size(); ++i)
        if (grids.part[i] != kNoRadius)
            grids.part[i] = std::min(grids.part[i], stock[i]);
    grids.outermost = outside;
    verdict.cell = grid.cell;

    bool whole = true;
    for (std::size_t k = 0; k < operations.size(); ++k) {
        verdict.operations[k] = replayTurnedOperation(operations[k], grids, kTolerance);
        verdict.replayed = verdict.replayed || verdict.operations[k].replayed;
        // An operation without moves cannot make the job incomplete.
        whole = whole && (verdict.operations[k].replayed || operations[k].program.moves.empty());
    }
    verdict.whole = whole;
    const bool machined = std::any_of(operations.begin(), operations.end(), [](const Operation& o) {
        return !o.shapesPart && !o.program.moves.empty();
    });
    // Fewer than three corners make no triangle to compare with.
    if (!verdict.replayed || !whole || !machined || part.size() < 3)
        return verdict;
    verdict.standingJudged = true;
    verdict.regions =
        turnedStandingRegions(grids, stock, part, jobCutters(operations, verdict.operations),
                              figures.allowance, kTolerance);
    return verdict;
}

} // namespace verdict
