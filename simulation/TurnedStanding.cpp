#include "simulation/TurnedStanding.h"

#include "geometry/MathConstants.h"
#include "simulation/LargestBall.h"
#include "simulation/LowestReach.h"
#include "simulation/RadialEnvelope.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

namespace verdict {

namespace {

struct StandingRay
{
    bool standing = false;
    double reach = 0.0; // the nearest the axis a cutter reaches there
    int cutter = -1;    // the cutter whose card names it
    // Within the reaching cutter's own allowance, where the cutter named
    // (one that leaves less) does not come within the tolerance: the size
    // of that cutter that would.
    bool noneFits = false;
    double needed = 0.0;
    int reaching = -1; // the cutter that reaches nearest
};

// Which card a standing ray is named on. What stands within the
// allowance of the cutter that reaches nearest is left for a cutter that
// leaves less: the one of them that reaches nearest should have cut it
// where it reaches within the tolerance, and where it does not, none of
// them fits. For a cutter other than a ball the size that would come
// within the tolerance is taken as its own scaled by the tolerance over
// how far above the nearest reach it stays; a ball's is measured on the
// part, once a region (neededDiameter).
// `kept` holds, for a cutter that leaves an allowance, its envelope kept
// that allowance and the tolerance off the part's sides too: beside a
// groove's wall, what stands radially far above the floor may lie within
// the allowance of the wall.
void nameTheCard(StandingRay& ray, double material, double over, double tolerance,
                 const std::vector<JobCutter>& cutters,
                 std::vector<std::unique_ptr<RadialEnvelope>>& envelopes,
                 std::vector<std::unique_ptr<RadialEnvelope>>& kept, int column, int row)
{
    const JobCutter& nearest = cutters[std::size_t(ray.cutter)];
    ray.reaching = ray.cutter;
    if (!kept[std::size_t(ray.cutter)] ||
        material > kept[std::size_t(ray.cutter)]->at(column, row) + nearest.allowance + tolerance)
        return;
    int finer = -1;
    double finerReach = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < cutters.size(); ++k) {
        if (!(cutters[k].allowance < nearest.allowance))
            continue;
        const double reach = envelopes[k]->at(column, row);
        if (reach < finerReach) {
            finerReach = reach;
            finer = int(k);
        }
    }
    if (finer < 0)
        return;
    ray.cutter = finer;
    if (material > finerReach + over) {
        ray.reach = finerReach;
        ray.reaching = finer;
        return;
    }
    // Within the tolerance of the nearest reach it reaches there too.
    const double above = finerReach - ray.reach;
    if (!(above > tolerance)) {
        ray.reaching = finer;
        return;
    }
    ray.noneFits = true;
    const double diameter = 2.0 * cutters[std::size_t(finer)].profile.tool().radius;
    ray.needed = std::isfinite(above) ? diameter * tolerance / above : 0.0;
}

// The size a region no chosen cutter fits names, at its worst ray: for a
// ball, the largest ball that comes within the tolerance of the part there,
// measured on the part's triangles; the card shows hundredths, so it is
// rounded down to one, never up past what fits.
double neededDiameter(const RotaryGrids& grids, const std::vector<glm::dvec3>& part,
                      const StandingRay& ray, const JobCutter& finer, std::size_t worst,
                      double tolerance)
{
    const tridexel::MillingTool& tool = finer.profile.tool();
    double needed = ray.needed;
    if (tool.kind == 0 && part.size() >= 3) {
        const RotaryLayout& grid = grids.grid;
        const int column = int(worst % std::size_t(grid.columns));
        const int row = int(worst / std::size_t(grid.columns));
        const BarRay at{grid.xAt(column), grid.angleAt(row), grids.part[worst]};
        needed = 2.0 * largestBallReaching(part, grids.outermost, at, tolerance, tool.radius);
    }
    return std::floor(needed * 100.0 + 1e-9) / 100.0;
}

// How far out, along the tool's axis, the material the job leaves stands
// over a cutter of `radius` pointed at the ray of cell (column, row): what
// its flute would have to cut through, or its shank meet, there.
double highestUnder(const RotaryGrids& grids, int column, int row, double radius)
{
    const RotaryLayout& grid = grids.grid;
    const int columns = int(std::ceil(radius / grid.cell));
    const double own = grids.material[grid.index(column, row)];
    const double half = own > radius ? std::asin(radius / own) : Math::kHalfPi;
    const int rows = std::min(grid.rows / 2, int(std::ceil(half / grid.angleStep())));
    double highest = own;
    for (int c = std::max(0, column - columns); c <= std::min(grid.columns - 1, column + columns);
         ++c)
        for (int k = -rows; k <= rows; ++k)
            highest = std::max(highest, grids.material[grid.index(c, row + k)] *
                                            std::cos(k * grid.angleStep()));
    return highest;
}

} // namespace

std::vector<Region> turnedStandingRegions(const RotaryGrids& grids, const std::vector<double>& bar,
                                          const std::vector<glm::dvec3>& part,
                                          const std::vector<JobCutter>& cutters, double allowance,
                                          double tolerance)
{
    const RotaryLayout& grid = grids.grid;
    std::vector<Region> regions;
    if (cutters.empty() || grid.size() == 0)
        return regions;
    const double over = allowance + tolerance;
    // Past the part's ends the bar holds it: no cutter is asked to reach
    // past the bar there, so what it keeps stands as the part for them.
    std::vector<double> held = grids.part;
    for (int c = 0; c < grid.columns; ++c) {
        bool any = false;
        for (int r = 0; r < grid.rows && !any; ++r)
            any = grids.part[grid.index(c, r)] != kNoRadius;
        if (!any)
            for (int r = 0; r < grid.rows; ++r)
                held[grid.index(c, r)] = bar[grid.index(c, r)];
    }
    std::vector<std::unique_ptr<RadialEnvelope>> envelopes, kept;
    for (const JobCutter& cutter : cutters) {
        envelopes.push_back(std::make_unique<RadialEnvelope>(cutter.profile, grid, held, over));
        kept.push_back(cutter.allowance > allowance
                           ? std::make_unique<RadialEnvelope>(cutter.profile, grid, held,
                                                              cutter.allowance + tolerance)
                           : nullptr);
    }
    std::vector<StandingRay> cells(grid.size());
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const std::size_t i = grid.index(c, r);
            const double top = grids.part[i];
            const double material = grids.material[i];
            if (top == kNoRadius || !(material > top + over))
                continue;
            StandingRay& cell = cells[i];
            const LowestReach lowest = lowestReach(envelopes, c, r);
            cell.reach = lowest.reach;
            cell.cutter = lowest.cutter;
            cell.standing = material > cell.reach + over;
            if (cell.standing)
                nameTheCard(cell, material, over, tolerance, cutters, envelopes, kept, c, r);
        }
    // Touching cells named on the same card form a region; its rows are counted on from where it
    // was first met, so that one across angle 0 keeps its span.
    const double step = grid.angleStep();
    std::vector<int> label(grid.size(), -1);
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const std::size_t start = grid.index(c, r);
            if (!cells[start].standing || label[start] >= 0)
                continue;
            Region region;
            region.aroundAxis = true;
            region.low = glm::dvec2(std::numeric_limits<double>::infinity());
            region.high = -region.low;
            region.top = -std::numeric_limits<double>::infinity();
            std::size_t worst = start;
            // Where the cutter named reaches any of it, it should have cut it.
            bool reached = !cells[start].noneFits;
            std::size_t worstReached = start;
            std::deque<std::pair<int, int>> queue{{c, r}};
            label[start] = int(regions.size());
            while (!queue.empty()) {
                const auto [qc, qr] = queue.front();
                queue.pop_front();
                const std::size_t i = grid.index(qc, qr);
                const double material = grids.material[i];
                region.area += grid.cell * step * material;
                const glm::dvec2 centre(grid.xAt(qc), grid.angleAt(qr) * Math::kDegPerRad);
                const glm::dvec2 half(grid.cell / 2.0, step * Math::kDegPerRad / 2.0);
                region.low = glm::min(region.low, centre - half);
                region.high = glm::max(region.high, centre + half);
                region.top = std::max(region.top, material);
                const double height = material - cells[i].reach;
                if (height > region.height) {
                    region.height = height;
                    region.at = centre;
                    worst = i;
                }
                if (!cells[i].noneFits && (!reached || height > grids.material[worstReached] -
                                                                    cells[worstReached].reach)) {
                    reached = true;
                    worstReached = i;
                }
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int nc = qc + dc, nr = qr + dr;
                        if (nc < 0 || nc >= grid.columns)
                            continue;
                        const std::size_t n = grid.index(nc, nr);
                        // One card a region.
                        if (label[n] >= 0 || !cells[n].standing ||
                            cells[n].cutter != cells[start].cutter)
                            continue;
                        label[n] = int(regions.size());
                        queue.emplace_back(nc, nr);
                    }
            }
            const std::size_t judged = reached ? worstReached : worst;
            const StandingRay& ray = cells[judged];
            const JobCutter& named = cutters[std::size_t(std::max(0, ray.cutter))];
            const JobCutter& reaching = cutters[std::size_t(std::max(0, ray.reaching))];
            region.operation = named.lastOperation;
            region.cutterDiameter = 2.0 * reaching.profile.tool().radius;
            region.fluteLength = reaching.profile.fluteLength();
            if (ray.noneFits) {
                region.reason = Reason::NoCutterFits;
                region.neededDiameter = neededDiameter(grids, part, ray, named, judged, tolerance);
                region.leftAllowance = reaching.allowance;
            } else {
                // Beyond the flute where what the job leaves over the cutter
                // there stands farther above its reach than its flute: not
                // where the bar stood so, which a roughing cleared.
                const double above = highestUnder(grids, int(judged % std::size_t(grid.columns)),
                                                  int(judged / std::size_t(grid.columns)),
                                                  reaching.profile.cuttingRadius());
                region.reason = above - ray.reach > reaching.profile.fluteLength()
                                    ? Reason::BeyondFlute
                                    : Reason::NotCut;
            }
            regions.push_back(region);
        }
    std::stable_sort(regions.begin(), regions.end(),
                     [](const Region& a, const Region& b) { return a.area > b.area; });
    return regions;
}

} // namespace verdict
