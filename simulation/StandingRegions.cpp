#include "simulation/StandingRegions.h"

#include "simulation/PartDrop.h"
#include "simulation/ReachEnvelope.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

namespace verdict {

namespace {

// The distance from each cell to the nearest cell the part covers, by two
// chamfer passes (steps of one cell and of a diagonal).
std::vector<double> distanceToPart(const GridLayout& grid, const std::vector<double>& part)
{
    constexpr double kFar = std::numeric_limits<double>::infinity();
    const double straight = grid.cell;
    const double diagonal = grid.cell * std::sqrt(2.0);
    std::vector<double> d(grid.size(), kFar);
    for (std::size_t i = 0; i < d.size(); ++i)
        if (part[i] != kNoHeight)
            d[i] = 0.0;
    const auto relax = [&](int c, int r, int nc, int nr, double step) {
        if (nc < 0 || nr < 0 || nc >= grid.columns || nr >= grid.rows)
            return;
        double& here = d[grid.index(c, r)];
        here = std::min(here, d[grid.index(nc, nr)] + step);
    };
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            relax(c, r, c - 1, r, straight);
            relax(c, r, c, r - 1, straight);
            relax(c, r, c - 1, r - 1, diagonal);
            relax(c, r, c + 1, r - 1, diagonal);
        }
    for (int r = grid.rows - 1; r >= 0; --r)
        for (int c = grid.columns - 1; c >= 0; --c) {
            relax(c, r, c + 1, r, straight);
            relax(c, r, c, r + 1, straight);
            relax(c, r, c + 1, r + 1, diagonal);
            relax(c, r, c - 1, r + 1, diagonal);
        }
    return d;
}

struct Standing
{
    bool standing = false;
    bool web = false;
    double reach = 0.0; // the lowest a cutter reaches there
    int cutter = -1;    // the cutter that reaches lowest
};

// Each cell within the band round the part whose material stands more
// than the allowance and the tolerance above the part (or the floor): how
// low the job's cutters reach there, which one reaches lowest, whether the
// material stands above that reach, and whether it is a thin layer over no
// part.
std::vector<Standing> standingCells(const ReplayGrids& grids, const std::vector<double>& distance,
                                    const std::vector<glm::dvec3>& part,
                                    const std::vector<JobCutter>& cutters, const StandingRule& rule)
{
    const GridLayout& grid = grids.grid;
    const double over = rule.allowance + rule.tolerance;
    // The rule near walls: each cutter's reach is its drop envelope against
    // the part's triangles (not a sample of them), with the tool kept off
    // the part's sides by the allowance the job leaves and the tolerance.
    // What stands nearer a wall than that lies within the tolerance of the
    // part, sideways as the tolerance is read downwards; what stands
    // further off and more than the allowance and the tolerance above
    // where the cutter's edge could pass is named, however near the wall.
    const PartDrop drops(part, rule.stockTop);
    std::vector<std::unique_ptr<ReachEnvelope>> envelopes;
    for (const JobCutter& cutter : cutters)
        envelopes.push_back(std::make_unique<ReachEnvelope>(
            cutter.profile, grid, grids.part, drops, rule.floor, rule.allowance + rule.tolerance));
    std::vector<Standing> cells(grid.size());
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const std::size_t i = grid.index(c, r);
            if (distance[i] > rule.band)
                continue;
            const double material = grids.material[i];
            const double top = grids.part[i];
            const double surface = top == kNoHeight ? rule.floor : std::max(top, rule.floor);
            if (!(material > std::min(surface, rule.stockTop) + over))
                continue;
            Standing& cell = cells[i];
            // Each cutter's envelope, exact where it lies below what it
            // must for the material to stand.
            cell.reach = std::numeric_limits<double>::infinity();
            for (std::size_t k = 0; k < envelopes.size(); ++k) {
                const double reach = envelopes[k]->at(c, r, material - over);
                if (reach < cell.reach) {
                    cell.reach = reach;
                    cell.cutter = int(k);
                }
            }
            cell.standing = material > cell.reach + over;
            cell.web =
                top == kNoHeight && material - rule.floor < 0.5 * (rule.stockTop - rule.floor);
        }
    return cells;
}

// One region grown from a standing cell over the touching cells of its
// kind, each labelled with the region's index.
struct GrownRegion
{
    Region region;
    int worstCutter = -1;
    double worstReach = 0.0;
    // Whether, going away from the part, the region meets ground over no
    // part, and whether it meets stock beyond a cut.
    bool meetsOutward = false;
    bool meetsStanding = false;
};

GrownRegion growRegion(const ReplayGrids& grids, const std::vector<double>& distance,
                       const std::vector<Standing>& cells, std::vector<int>& label, int c, int r,
                       int index, double beyondCut, const StandingRule& rule)
{
    const GridLayout& grid = grids.grid;
    const double over = rule.allowance + rule.tolerance;
    const std::size_t start = grid.index(c, r);
    const bool web = cells[start].web;
    GrownRegion grown;
    Region& region = grown.region;
    region.low = glm::dvec2(std::numeric_limits<double>::infinity());
    region.high = -region.low;
    region.top = -std::numeric_limits<double>::infinity();
    grown.worstCutter = cells[start].cutter;
    grown.worstReach = cells[start].reach;
    int count = 0;
    std::deque<std::pair<int, int>> queue{{c, r}};
    label[start] = index;
    while (!queue.empty()) {
        const auto [qc, qr] = queue.front();
        queue.pop_front();
        const std::size_t i = grid.index(qc, qr);
        ++count;
        const glm::dvec2 centre = grid.centre(qc, qr);
        region.low = glm::min(region.low, centre - grid.cell / 2.0);
        region.high = glm::max(region.high, centre + grid.cell / 2.0);
        region.top = std::max(region.top, grids.material[i]);
        const double height = grids.material[i] - cells[i].reach;
        if (height > region.height) {
            region.height = height;
            region.at = centre;
            grown.worstCutter = cells[i].cutter;
            grown.worstReach = cells[i].reach;
        }
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int nc = qc + dc, nr = qr + dr;
                if (nc < 0 || nr < 0 || nc >= grid.columns || nr >= grid.rows)
                    continue;
                const std::size_t n = grid.index(nc, nr);
                const bool alike = cells[n].standing && cells[n].web == web;
                if (!alike && grids.part[n] == kNoHeight && distance[n] > distance[i]) {
                    grown.meetsOutward = true;
                    grown.meetsStanding =
                        grown.meetsStanding ||
                        (distance[n] >= beyondCut && grids.material[n] > rule.floor + over);
                }
                if (label[n] >= 0 || !alike)
                    continue;
                label[n] = index;
                queue.emplace_back(nc, nr);
            }
    }
    region.area = count * grid.cell * grid.cell;
    region.thickness = region.top - rule.floor;
    region.layer = web;
    return grown;
}

} // namespace

std::vector<Region> standingRegions(const ReplayGrids& grids, const std::vector<glm::dvec3>& part,
                                    const std::vector<JobCutter>& cutters, const StandingRule& rule)
{
    const GridLayout& grid = grids.grid;
    std::vector<Region> regions;
    if (cutters.empty() || grid.size() == 0)
        return regions;
    const std::vector<double> distance = distanceToPart(grid, grids.part);
    const std::vector<Standing> cells = standingCells(grids, distance, part, cutters, rule);
    // Stock that stands beyond a cut lies at least the cut's width off the
    // part, twice the finest cutter's radius; nearer stands only what the
    // cutters left against the part's sides (a corner none reaches).
    double finest = std::numeric_limits<double>::infinity();
    for (const JobCutter& cutter : cutters)
        finest = std::min(finest, cutter.profile.cuttingRadius());
    const double beyondCut = 2.0 * finest;
    // Touching cells of one kind form a region.
    std::vector<int> label(grid.size(), -1);
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const std::size_t start = grid.index(c, r);
            if (!cells[start].standing || label[start] >= 0)
                continue;
            const GrownRegion grown = growRegion(grids, distance, cells, label, c, r,
                                                 int(regions.size()), beyondCut, rule);
            Region region = grown.region;
            const JobCutter& cutter = cutters[std::size_t(std::max(0, grown.worstCutter))];
            region.operation = cutter.lastOperation;
            region.cutterDiameter = 2.0 * cutter.profile.tool().radius;
            region.fluteLength = cutter.profile.fluteLength();
            // A thin layer over no part joins the part to the stock where,
            // going away from the part, it meets stock beyond a cut (round
            // the part, a bore's slug) or nothing (it covers the whole
            // opening). One that meets only ground cut through to the foot
            // and what stands against the sides is the side's foot left
            // rounded or stepped (a ball's fillet along a through bore's
            // bottom edge): material the job's cutters could have cut,
            // joining nothing.
            if (region.layer && (grown.meetsStanding || !grown.meetsOutward))
                region.reason = Reason::Web;
            else if (rule.stockTop - grown.worstReach > cutter.profile.fluteLength())
                region.reason = Reason::BeyondFlute;
            else
                region.reason = Reason::NotCut;
            regions.push_back(region);
        }
    std::stable_sort(regions.begin(), regions.end(),
                     [](const Region& a, const Region& b) { return a.area > b.area; });
    return regions;
}

} // namespace verdict
