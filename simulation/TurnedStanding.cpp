#include "simulation/TurnedStanding.h"

#include "geometry/MathConstants.h"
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
    int cutter = -1;    // the cutter that reaches nearest
};

} // namespace

std::vector<Region> turnedStandingRegions(const RotaryGrids& grids, const std::vector<double>& bar,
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
    std::vector<std::unique_ptr<RadialEnvelope>> envelopes;
    for (const JobCutter& cutter : cutters)
        envelopes.push_back(std::make_unique<RadialEnvelope>(cutter.profile, grid, held, over));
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
        }
    // Touching cells form a region; its rows are counted on from where it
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
            int worstCutter = cells[start].cutter;
            double worstReach = cells[start].reach;
            double worstBar = bar[start];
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
                    worstCutter = cells[i].cutter;
                    worstReach = cells[i].reach;
                    worstBar = bar[i];
                }
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int nc = qc + dc, nr = qr + dr;
                        if (nc < 0 || nc >= grid.columns)
                            continue;
                        const std::size_t n = grid.index(nc, nr);
                        if (label[n] >= 0 || !cells[n].standing)
                            continue;
                        label[n] = int(regions.size());
                        queue.emplace_back(nc, nr);
                    }
            }
            const JobCutter& cutter = cutters[std::size_t(std::max(0, worstCutter))];
            region.operation = cutter.lastOperation;
            region.cutterDiameter = 2.0 * cutter.profile.tool().radius;
            region.fluteLength = cutter.profile.fluteLength();
            region.reason = worstBar - worstReach > cutter.profile.fluteLength()
                                ? Reason::BeyondFlute
                                : Reason::NotCut;
            regions.push_back(region);
        }
    std::stable_sort(regions.begin(), regions.end(),
                     [](const Region& a, const Region& b) { return a.area > b.area; });
    return regions;
}

} // namespace verdict
