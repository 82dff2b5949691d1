/*
 * Compares three height maps laid over one grid: the part's top, the lowest surface the job's
 * cutters can leave, and the stock after the job's moves. standingWhereCuttersReach takes the cell
 * size from the material model, then partHeights fills the part map and footprint turns each
 * cutter into cell offsets with lifts. Two passes per cutter, first over tip positions and then
 * over the surface they sweep, build the reach map. The last loop subtracts and keeps the largest
 * remainder. All maps share the same Grid indexing, so the grid must be settled before any of them
 * is built.
 */
#include "tests/audit/ReachableStanding.h"

#include "tests/audit/AuditCutter.h"
#include "tests/audit/StandingMaterial.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace audit {

namespace {

// Minus infinity lets empty cells pass through max and subtraction without a special case: less
// any lift it is still below every tip height.
constexpr double kNoPart = -std::numeric_limits<double>::infinity();

// The cells of a grid `cell` wide from (lowX, lowY), `columns` x `rows`.
struct Grid
{
    double lowX = 0.0, lowY = 0.0, cell = 0.5;
    int columns = 0, rows = 0;
    // Row by row; the cast comes first so the product is formed in size_t, not int.
    std::size_t at(int i, int j) const { return static_cast<std::size_t>(j) * columns + i; }
    double centreX(int i) const { return lowX + (i + 0.5) * cell; }
    double centreY(int j) const { return lowY + (j + 0.5) * cell; }
};

// The part's highest point over each cell centre: every triangle's plane
// over the centres inside it, seen from above; kNoPart off the part.
std::vector<double> partHeights(const std::vector<glm::vec3>& part, const Grid& grid)
{
    std::vector<double> heights(static_cast<std::size_t>(grid.columns) * grid.rows, kNoPart);
    for (std::size_t t = 0; t + 2 < part.size(); t += 3) {
        const glm::dvec3 a(part[t]), b(part[t + 1]), c(part[t + 2]);
        // Twice the signed area seen from above. The weights below are divided by it with its
        // sign, so either winding of the triangle works.
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(area) < 1e-12)
            continue; // a wall: seen edge-on from above
        const double lowX = std::min({a.x, b.x, c.x}), highX = std::max({a.x, b.x, c.x});
        const double lowY = std::min({a.y, b.y, c.y}), highY = std::max({a.y, b.y, c.y});
        // Clamping to the grid leaves an empty range for a triangle wholly outside it, so the
        // loops simply do not run.
        const int i0 = std::max(0, static_cast<int>(std::floor((lowX - grid.lowX) / grid.cell)));
        const int i1 = std::min(grid.columns - 1,
                                static_cast<int>(std::floor((highX - grid.lowX) / grid.cell)));
        const int j0 = std::max(0, static_cast<int>(std::floor((lowY - grid.lowY) / grid.cell)));
        const int j1 =
            std::min(grid.rows - 1, static_cast<int>(std::floor((highY - grid.lowY) / grid.cell)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double x = grid.centreX(i), y = grid.centreY(j);
                const double u = ((b.x - x) * (c.y - y) - (c.x - x) * (b.y - y)) / area;
                const double v = ((c.x - x) * (a.y - y) - (a.x - x) * (c.y - y)) / area;
                const double w = 1.0 - u - v;
                // The small tolerance keeps a centre on an edge shared by two triangles from being
                // missed by both; if both claim it, the max below makes that harmless.
                if (u < -1e-9 || v < -1e-9 || w < -1e-9)
                    continue;
                double& h = heights[grid.at(i, j)];
                h = std::max(h, u * a.z + v * b.z + w * c.z);
            }
    }
    return heights;
}

// One cell offset of a cutter's footprint and how far above its tip the
// cutter's surface stands there.
struct Offset
{
    int di = 0, dj = 0;
    double lift = 0.0;
};

// The search assumes the cutter's radius does not shrink with height. With radius 3 and cell 0.5,
// reach is 6: offset (6, 0) lies at 3.0 and stays, (6, 6) lies at 4.24 and is dropped.
std::vector<Offset> footprint(const CutterSolid& cutter, double cell)
{
    std::vector<Offset> offsets;
    const double radius = cutter.radius();
    const int reach = static_cast<int>(std::ceil(radius / cell));
    for (int dj = -reach; dj <= reach; ++dj)
        for (int di = -reach; di <= reach; ++di) {
            const double d = std::hypot(di * cell, dj * cell);
            if (d > radius)
                continue;
            // The lowest height whose surface reaches out to d: halved.
            double low = 0.0, high = std::max(cutter.length(), radius);
            for (int step = 0; step < 40; ++step) {
                // high stays a height that reaches d, or the starting bound if none was found to.
                const double mid = 0.5 * (low + high);
                (cutter.radiusAt(mid) >= d ? high : low) = mid;
            }
            offsets.push_back({di, dj, d <= 1e-12 ? 0.0 : high});
        }
    return offsets;
}

} // namespace

ReachableStanding standingWhereCuttersReach(const std::vector<glm::vec3>& part,
                                            const ProgramRecord& job, const StockRecord& stock,
                                            double allowance)
{
    ReachableStanding found;
    // Set before the early returns, since the default of 0 would read as nothing standing.
    found.height = std::numeric_limits<double>::quiet_NaN();
    if (stock.rotary() || job.cutters.empty() || part.size() < 3)
        return found;
    double finest = std::numeric_limits<double>::infinity();
    for (const auto& entry : job.cutters)
        if (entry.second.diameter > 0.0)
            finest = std::min(finest, entry.second.diameter / 2.0);
    // Still infinite when no cutter has a positive diameter.
    if (!std::isfinite(finest))
        return found;
    StandingMaterial material(stock, finest);
    material.cutAlong(job);

    Grid grid;
    grid.lowX = stock.low[0];
    grid.lowY = stock.low[1];
    grid.cell = material.cell();
    grid.columns =
        std::max(1, static_cast<int>(std::ceil((stock.high[0] - stock.low[0]) / grid.cell)));
    grid.rows =
        std::max(1, static_cast<int>(std::ceil((stock.high[1] - stock.low[1]) / grid.cell)));
    const std::vector<double> heights = partHeights(part, grid);
    const std::size_t count = heights.size();

    // The lowest any cutter's surface comes over each cell.
    std::vector<double> reached(count, std::numeric_limits<double>::infinity());
    // Rewritten for each cutter, while reached carries the minimum across all of them.
    std::vector<double> drop(count);
    for (const auto& entry : job.cutters) {
        if (!(entry.second.diameter > 0.0))
            continue;
        const std::vector<Offset> offsets = footprint(CutterSolid(entry.second), grid.cell);
        // The tip's lowest stand at each cell: the part under the cutter
        // pushes it up; off the part it may go down to the stock's bottom.
        for (int j = 0; j < grid.rows; ++j)
            for (int i = 0; i < grid.columns; ++i) {
                double tip = stock.bottom();
                for (const Offset& o : offsets) {
                    const int a = i + o.di, b = j + o.dj;
                    if (a < 0 || b < 0 || a >= grid.columns || b >= grid.rows)
                        continue;
                    // The tip rests on whichever cell under the cutter holds it highest. Over a 2
                    // mm slot at -9 in a top at -5, a 6 mm flat end is held at -5 by the sides.
                    tip = std::max(tip, heights[grid.at(a, b)] - o.lift);
                }
                drop[grid.at(i, j)] = tip;
            }
        for (int j = 0; j < grid.rows; ++j)
            for (int i = 0; i < grid.columns; ++i) {
                if (heights[grid.at(i, j)] == kNoPart)
                    continue;
                double lowest = reached[grid.at(i, j)];
                for (const Offset& o : offsets) {
                    // Minus here, plus above: this asks which tip positions put offset o over cell
                    // (i, j).
                    const int a = i - o.di, b = j - o.dj;
                    if (a < 0 || b < 0 || a >= grid.columns || b >= grid.rows)
                        continue;
                    lowest = std::min(lowest, drop[grid.at(a, b)] + o.lift);
                }
                reached[grid.at(i, j)] = lowest;
            }
    }

    // NaN has to go first, as no comparison with it would ever be true and no maximum would be
    // kept.
    found.height = 0.0;
    for (int j = 0; j < grid.rows; ++j)
        for (int i = 0; i < grid.columns; ++i) {
            const double partTop = heights[grid.at(i, j)];
            if (partTop == kNoPart)
                continue;
            const double x = grid.centreX(i), y = grid.centreY(j);
            // With an 8 mm slot down to -9 left at -5 by facing, a 6 mm flat end reaches -9, so 4
            // mm stands.
            const double standing =
                material.heightAt(x, y) - std::max(partTop, reached[grid.at(i, j)]) - allowance;
            // A hundredth is the grid's rounding, not material.
            if (standing > 0.01)
                ++found.cells;
            // Tested apart from the count, so height can be slightly above 0 while cells is 0. On
            // a tie the first cell in row order keeps the place.
            if (standing > found.height) {
                found.height = standing;
                found.x = x;
                found.y = y;
            }
        }
    return found;
}

} // namespace audit
