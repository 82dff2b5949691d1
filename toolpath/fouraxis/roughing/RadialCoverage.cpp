/*
 * Plans axial roughing as a series of cylinders, from the stock radius inward by the stepover. On
 * each cylinder a grid of path layer rows and angular columns is tested against a surface field;
 * clear cells form runs along the axis, neighbouring runs form regions, and the regions are swept
 * run by run. The tool's last cell and unwrapped angle carry over from one run and one radius to
 * the next, so the order of calls shapes the result. The poses collect in components, a new one
 * starting where no clear link is found, and are merged and extended at the end.
 */
#include "toolpath/fouraxis/roughing/RadialCoverage.h"

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/roughing/RadialComponentFinish.h"
#include "toolpath/fouraxis/roughing/RadialGridLimit.h"
#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/SurfacePreview.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace CoarsePath4d {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Values of 1e9 and above, infinity and NaN included, give 1e9, because converting them to a
// 32-bit integer would overflow.
std::int32_t ceilCount(float value)
{
    return value < 1.0e9f ? std::int32_t(std::ceil(value)) : std::int32_t(1.0e9f);
}

// A longest possible stretch of clear rows in one column. The column index belongs to the grid of
// one radius and means another angle on the next.
struct AxialRun
{
    std::int32_t column = 0;
    std::int32_t first = 0; // path-layer rows, inclusive
    std::int32_t last = 0;
};

// One radius layer's grid and the search state that runs across layers.
class RadiusLayerSearch
{
public:
    // Keeps references to all but the radius, so the caller's layers, field, footprint and
    // parameters must outlive the search. The footprint holds one half-open range of rows per path
    // layer.
    RadiusLayerSearch(const std::vector<RoughingLayer>& layers, const RadialSurfaceField& field,
                      const std::vector<std::pair<std::int32_t, std::int32_t>>& footprint,
                      const RoughingPlannerParameters& p, float rho)
        : layers_(layers), field_(field), footprint_(footprint), p_(p), rho_(rho),
          rows_(std::int32_t(layers.size()))
    {
    }

    // Returns false when the layer has no clear cell (the loop stops).
    bool run(std::int32_t index, float radius, RadialCoverageResult& out);

private:
    // A row outside the grid counts as blocked, so callers may probe the neighbours of an end row.
    // The column is not checked and must be wrapped already.
    bool clear(std::int32_t row, std::int32_t column) const
    {
        return row >= 0 && row < rows_ &&
               clear_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
    }
    bool visited(std::int32_t row, std::int32_t column) const
    {
        return visited_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)] != 0;
    }
    // The remainder of a negative number is negative in C++, hence the second step: with 12
    // columns, -1 becomes 11 and 13 becomes 1.
    std::int32_t wrapColumn(std::int64_t c) const
    {
        return std::int32_t(((c % columns_) + columns_) % columns_);
    }
    // The shorter way round, signed: of 12 columns, 11 to 1 gives 2 and 1 to 11 gives -2. Exactly
    // half a turn comes out positive in both directions.
    std::int32_t signedColumns(std::int32_t from, std::int32_t to) const
    {
        const std::int32_t d = wrapColumn(std::int64_t(to) - from);
        return d > columns_ / 2 ? d - columns_ : d;
    }
    float height(std::int32_t row) const { return layers_[std::size_t(row)].Height; }
    // Column 0 lies at offset_, the angle where the tool stood when this radius began, so the
    // grids of two radii need not line up.
    float columnAngle(std::int32_t column) const
    {
        return Path4d::WrapAngle(float(column) * Math::kTwoPiF / float(columns_) + offset_);
    }
    bool straightClear(std::int32_t row, std::int32_t column) const;
    bool walkClear(std::int32_t row, std::int32_t from, std::int32_t du) const;
    bool detour(std::int32_t entry, std::int32_t target, std::vector<GridCell>& cells) const;
    void markFootprint(std::int32_t fromRow, std::int32_t toRow, std::int32_t column,
                       RadialCoverageResult& out);
    ToolPose poseAt(std::int32_t row, std::int32_t column) const;
    void appendPose(std::vector<ToolPose>& component, const ToolPose& pose);
    float reachBeyond(std::int32_t row, std::int32_t column, std::int32_t side) const;
    void appendEndSpur(std::vector<ToolPose>& component, std::int32_t row, std::int32_t column,
                       std::int32_t side);

    // How a run would be entered from the tool's present cell; it goes stale as soon as row_ or
    // column_ changes.
    struct Candidate
    {
        std::int32_t entry = 0;
        bool direct = false;
        // Axial distance to the entry row plus the arc to the column at this radius, in length
        // units.
        float cost = 0.0f;
    };
    Candidate candidate(const AxialRun& run) const;
    bool hasOpenCell(const AxialRun& run) const;

    // The stages of one radius layer.
    void markClearCells();
    void findAxialRuns(std::vector<AxialRun>& runs,
                       std::vector<std::vector<std::int32_t>>& columnRuns) const;
    std::vector<std::vector<std::int32_t>>
    joinRunsIntoRegions(const std::vector<AxialRun>& runs,
                        const std::vector<std::vector<std::int32_t>>& columnRuns) const;
    std::size_t nextRegion(const std::vector<std::vector<std::int32_t>>& regions,
                           const std::vector<AxialRun>& runs) const;
    void sweepRegion(std::vector<std::int32_t> region, const std::vector<AxialRun>& runs,
                     RadialCoverageResult& out);
    void sweepRun(const AxialRun& run, std::int32_t entry, bool firstRun,
                  RadialCoverageResult& out);

    const std::vector<RoughingLayer>& layers_;
    const RadialSurfaceField& field_;
    const std::vector<std::pair<std::int32_t, std::int32_t>>& footprint_;
    const RoughingPlannerParameters& p_;
    const float rho_;
    const std::int32_t rows_;

    // Per radius layer.
    std::int32_t layerIndex_ = 0;
    float radius_ = 0.0f;
    // Set by run() before anything else touches the grid; wrapColumn divides by it.
    std::int32_t columns_ = 0;
    std::int32_t detourColumns_ = 0;
    float offset_ = 0.0f;
    // Row by row, index row * columns_ + column. Being char and not bool, the cells can be written
    // from several threads at once.
    std::vector<char> clear_, visited_;
    // Visited cells are counted once and only if clear, so the two counts meet exactly when the
    // radius is fully covered; the sweeps stop on that.
    std::uint64_t clearCount_ = 0, visitedCount_ = 0;

    // Across radius layers.
    std::int32_t row_ = 0, column_ = 0;
    // The rotary angle without wrapping, kept across components as well, so that the axis goes on
    // from where it stands instead of jumping back a turn.
    float lastUnwrapped_ = 0.0f;

public:
    std::vector<std::vector<ToolPose>> components;
    double gridSeconds = 0.0, searchSeconds = 0.0;
};

// Samples the straight line from the tool's cell at steps of half a cell or less and rounds to the
// nearest cell. From row 2, column 11 to row 3, column 1 of 12 columns, ds is 1, da is 2 and n is
// 4; the line passes (2,11), (2,0), (3,0) and (3,1), and all must be clear.
bool RadiusLayerSearch::straightClear(std::int32_t row, std::int32_t column) const
{
    const std::int32_t ds = row - row_;
    const std::int32_t da = signedColumns(column_, column);
    const std::int64_t n =
        std::max<std::int64_t>({1, 2 * std::int64_t(std::abs(ds)), 2 * std::int64_t(std::abs(da))});
    for (std::int64_t k = 0; k <= n; ++k) {
        const float t = float(k) / float(n);
        const auto r = std::int32_t(std::lround(t * float(ds) + float(row_)));
        const auto c = wrapColumn(std::lround(t * float(da) + float(column_)));
        if (!clear(r, c))
            return false;
    }
    return true;
}

// Tests the cells of one row from a column over du signed steps, both ends included. The half
// steps round to one of the two neighbouring cells, so none is skipped.
bool RadiusLayerSearch::walkClear(std::int32_t row, std::int32_t from, std::int32_t du) const
{
    const std::int32_t n = 2 * std::abs(du);
    if (n == 0)
        return clear(row, from);
    for (std::int32_t k = 0; k <= n; ++k)
        if (!clear(row, wrapColumn(std::lround(float(k) / float(n) * float(du) + float(from)))))
            return false;
    return true;
}

// Looks for a path of three legs: turn within the present row to a column via, go along the axis
// to the entry row, turn there to the target. All columns are tried and the one with the least
// total turn wins, the lowest index on a tie. Neither turn may exceed detourColumns_. The cells
// are left untouched on failure.
bool RadiusLayerSearch::detour(std::int32_t entry, std::int32_t target,
                               std::vector<GridCell>& cells) const
{
    if (detourColumns_ <= 0 || !clear(row_, column_) || entry < 0 || entry >= rows_ ||
        !clear(entry, target))
        return false;
    std::int32_t best = std::numeric_limits<std::int32_t>::max(), via = -1;
    for (std::int32_t c = 0; c < columns_; ++c) {
        const std::int32_t du = signedColumns(column_, c), dv = signedColumns(c, target);
        // The comparison with the best so far comes before the cell tests, which are the costly
        // part.
        if (std::abs(du) > detourColumns_ || std::abs(dv) > detourColumns_ ||
            !(std::abs(du) + std::abs(dv) < best))
            continue;
        bool ok = walkClear(row_, column_, du) && clear(row_, c) && clear(entry, c);
        const std::int32_t step = entry > row_ ? 1 : -1;
        for (std::int32_t r = row_; ok && r != entry; r += step)
            ok = clear(std::int32_t(std::lround(float(r) + 0.5f * float(step))), c) &&
                 clear(r + step, c);
        ok = ok && walkClear(entry, c, dv);
        if (ok) {
            best = std::abs(du) + std::abs(dv);
            via = c;
        }
    }
    if (via < 0)
        return false;
    // The list begins with the cell the tool already stands on; sweepRun skips it.
    cells = {{row_, column_}};
    AppendAngularCells(cells, row_, column_, via, columns_);
    const std::int32_t step = entry > row_ ? 1 : -1;
    for (std::int32_t r = row_; r != entry; r += step)
        cells.push_back({r + step, via});
    AppendAngularCells(cells, entry, via, target, columns_);
    return true;
}

// Marks what a pass between two rows covers: in its own column, the rows from the lower end's
// footprint to the upper end's. With rows 1 apart and a tool radius of 2, a pass over rows 5 to 8
// covers rows 3 to 10. Blocked cells inside that range are not counted.
void RadiusLayerSearch::markFootprint(std::int32_t fromRow, std::int32_t toRow, std::int32_t column,
                                      RadialCoverageResult& out)
{
    const std::int32_t lo = footprint_[std::size_t(std::min(fromRow, toRow))].first;
    const std::int32_t hi = footprint_[std::size_t(std::max(fromRow, toRow))].second;
    for (std::int32_t r = lo; r < hi; ++r) {
        char& v = visited_[std::size_t(r) * std::size_t(columns_) + std::size_t(column)];
        if (clear(r, column) && !v) {
            v = 1;
            ++visitedCount_;
            ++out.CoveredCells;
        }
    }
}

// The unwrapped angle is built on lastUnwrapped_, so a pose must be made after the one before it
// has been appended; made earlier, it would continue from an outdated angle.
ToolPose RadiusLayerSearch::poseAt(std::int32_t row, std::int32_t column) const
{
    const float a = columnAngle(column);
    ToolPose pose;
    pose.Slice = layers_[std::size_t(row)].Slice;
    pose.OffsetLevel = layerIndex_;
    pose.Motion = PoseMotion::Cut;
    pose.Kind = ToolpathKind::Roughing;
    pose.ToolPosition = pose.ContactPoint =
        glm::vec3(radius_ * std::cos(a), radius_ * std::sin(a), height(row));
    pose.ToolDirection = glm::vec3(std::cos(a), std::sin(a), 0.0f);
    pose.Angle = a;
    pose.UnwrappedAngle =
        lastUnwrapped_ + Path4d::SignedTurn(a - Path4d::WrapAngle(lastUnwrapped_));
    return pose;
}

// Appends a pose, leaving the move from the last one to AppendRoughingMove.
void RadiusLayerSearch::appendPose(std::vector<ToolPose>& component, const ToolPose& pose)
{
    if (component.empty())
        component.push_back(pose);
    else
        AppendRoughingMove(component, ToolPose(component.back()), pose, p_.RoughingSegmentSpacing);
    // Read back from the list and not from the argument, so that it matches what was really
    // appended.
    lastUnwrapped_ = component.back().UnwrappedAngle;
}

// How far past the slice of row, towards row + side where the part blocks
// the column, the tool still clears the part plus allowance: the rows are
// a layer height apart, and a run ending a whole row short of the part
// leaves, between its end and the next run's, a cusp deeper than the later
// tools can cut. 0 when the neighbour row is clear or beyond the layers.
float RadiusLayerSearch::reachBeyond(std::int32_t row, std::int32_t column, std::int32_t side) const
{
    const std::int32_t next = row + side;
    // This also guards height(next) below against an index outside the layers.
    if (next < 0 || next >= rows_ || clear(next, column))
        return 0.0f;
    // The rows' test keeps the allowance only radially, the layer height
    // keeping the rest off the part; past the last row the footprint also
    // grows by the allowance and a collision slice along the axis, where
    // the part's faces lie between slices.
    const float clearance = p_.RoughingFinishAllowance + p_.GeometryTolerance;
    const std::vector<float>& slices = field_.Heights;
    // The distance of the first two field slices stands for all of them; a field of a single slice
    // adds no margin.
    const float slice = slices.size() > 1 ? slices[1] - slices[0] : 0.0f;
    const float grow = clearance + slice;
    const std::int64_t fieldColumn = field_.ColumnOf(columnAngle(column));
    const float from = height(row), span = height(next) - from;
    // t runs from 0 at this row to 1 at the blocked neighbour row.
    const auto blocked = [&](float t) {
        const float h = from + t * span;
        return FieldBlocks(field_, radius_, h - grow, h + grow, fieldColumn, rho_, clearance);
    };
    // Bisection between the clear row and the blocked one. Twelve halvings narrow the limit to
    // 1/4096 of the row distance, about 0.0005 for rows 2 apart. lo is the clear side, so the
    // result errs towards the shorter reach.
    float lo = 0.0f, hi = 1.0f;
    for (int k = 0; k < 12; ++k) {
        const float mid = 0.5f * (lo + hi);
        (blocked(mid) ? hi : lo) = mid;
    }
    // The whole stretch up to the reach must be clear, not only its end.
    for (int k = 1; k <= 8; ++k)
        if (blocked(lo * float(k) / 8.0f))
            return 0.0f;
    return lo * std::fabs(span);
}

// Out along the axis to the reach past the run's end at row and back.
void RadiusLayerSearch::appendEndSpur(std::vector<ToolPose>& component, std::int32_t row,
                                      std::int32_t column, std::int32_t side)
{
    const float reach = reachBeyond(row, column, side);
    // Tiny reaches are not worth two moves. A neighbour outside the layers gives 0 and ends here
    // too, so height(row + side) below stays in range.
    if (reach < 0.05f)
        return;
    const ToolPose end = poseAt(row, column);
    ToolPose out = end;
    // The sign comes from the heights, not from the side, so it holds for layers in either order.
    // An upper end at 10 with a reach of 1.3 goes to 11.3 and back to 10.
    const float dz = height(row + side) > height(row) ? reach : -reach;
    out.ToolPosition.z += dz;
    out.ContactPoint.z += dz;
    appendPose(component, out);
    appendPose(component, end);
}

// Enters a run at the end nearer in height to the tool, at first on a tie. This is what makes
// neighbouring passes alternate: after a pass ending at the top, the next run is entered at its
// top and swept down.
RadiusLayerSearch::Candidate RadiusLayerSearch::candidate(const AxialRun& run) const
{
    Candidate c;
    const float here = height(row_);
    c.entry = std::fabs(height(run.last) - here) < std::fabs(height(run.first) - here) ? run.last
                                                                                       : run.first;
    c.direct = straightClear(c.entry, run.column);
    const std::int32_t dc = wrapColumn(std::int64_t(run.column) - column_);
    // At radius 10 with 60 columns, a run 2 columns away and 3 along the axis costs 3 + 2 * 62.83
    // / 60, about 5.09. The arc is taken the shorter way round.
    c.cost = std::fabs(height(c.entry) - here) +
             float(std::min(dc, columns_ - dc)) * Math::kTwoPiF * radius_ / float(columns_);
    return c;
}

// A run can be fully visited without having been swept, when the footprint of another pass in its
// column reached over the blocked rows between them. Such runs are passed over.
bool RadiusLayerSearch::hasOpenCell(const AxialRun& run) const
{
    for (std::int32_t r = run.first; r <= run.last; ++r)
        if (!visited(r, run.column))
            return true;
    return false;
}

// Fills the grid in parallel, one row per task; a task writes to its own row alone. It needs
// radius_, columns_ and offset_ of the new radius.
void RadiusLayerSearch::markClearCells()
{
    const float clearance = p_.RoughingFinishAllowance + p_.GeometryTolerance;
    FourAxis::ParallelForLowestError(rows_, 1, [&](std::int64_t row) {
        const float h = height(std::int32_t(row));
        for (std::int32_t j = 0; j < columns_; ++j)
            clear_[std::size_t(row) * std::size_t(columns_) + std::size_t(j)] = !FieldBlocks(
                field_, radius_, h, h, field_.ColumnOf(columnAngle(j)), rho_, clearance);
    });
}

// The runs of clear cells along the axis in each column, and each column's
// runs by index.
void RadiusLayerSearch::findAxialRuns(std::vector<AxialRun>& runs,
                                      std::vector<std::vector<std::int32_t>>& columnRuns) const
{
    // Runs come out ordered by column, then row. The indices are positions in runs, which the
    // caller passes in empty. Clear rows 0 to 2 and 5 to 6 in one column give two runs.
    columnRuns.assign(static_cast<std::size_t>(columns_), {});
    for (std::int32_t j = 0; j < columns_; ++j)
        for (std::int32_t r = 0; r < rows_;) {
            if (!clear(r, j)) {
                ++r;
                continue;
            }
            std::int32_t last = r;
            while (last + 1 < rows_ && clear(last + 1, j))
                ++last;
            columnRuns[std::size_t(j)].push_back(std::int32_t(runs.size()));
            runs.push_back({j, r, last});
            r = last + 1;
        }
}

// Runs overlapping exactly one run across a column pair join it; a fork
// round an island joins neither side. The regions, each a list of runs.
std::vector<std::vector<std::int32_t>> RadiusLayerSearch::joinRunsIntoRegions(
    const std::vector<AxialRun>& runs,
    const std::vector<std::vector<std::int32_t>>& columnRuns) const
{
    // A union-find over the runs: each starts as its own root, and find shortens the chains as it
    // walks them.
    std::vector<std::int32_t> parent(runs.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&](std::int32_t x) {
        while (parent[std::size_t(x)] != x) {
            parent[std::size_t(x)] = parent[std::size_t(parent[std::size_t(x)])];
            x = parent[std::size_t(x)];
        }
        return x;
    };
    for (std::int32_t j = 0; j < columns_; ++j) {
        const auto& here = columnRuns[std::size_t(j)];
        // The last column is paired with column 0, so a region can close round the whole turn.
        const auto& next = columnRuns[std::size_t((j + 1) % columns_)];
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
        std::vector<std::int32_t> countA(here.size(), 0), countB(next.size(), 0);
        for (std::size_t a = 0; a < here.size(); ++a)
            for (std::size_t b = 0; b < next.size(); ++b) {
                const AxialRun& ra = runs[std::size_t(here[a])];
                const AxialRun& rb = runs[std::size_t(next[b])];
                // Both ends are inclusive: rows 0 to 4 and 4 to 9 overlap in row 4.
                if (std::max(ra.first, rb.first) <= std::min(ra.last, rb.last)) {
                    ++countA[a];
                    ++countB[b];
                    pairs.emplace_back(std::int32_t(a), std::int32_t(b));
                }
            }
        // The counts must be complete before joining, hence the second loop. If a run over rows 0
        // to 9 meets runs 0 to 3 and 6 to 9 in the next column, its count is 2 and neither pair is
        // joined.
        for (const auto& [a, b] : pairs)
            if (countA[std::size_t(a)] == 1 && countB[std::size_t(b)] == 1)
                parent[std::size_t(find(next[std::size_t(b)]))] = find(here[std::size_t(a)]);
    }
    std::vector<std::vector<std::int32_t>> regions;
    std::vector<std::int32_t> regionOfRoot(runs.size(), -1);
    // Regions are numbered by their first run, which keeps the result independent of which run
    // became the root.
    for (std::int32_t r = 0; r < std::int32_t(runs.size()); ++r) {
        const std::int32_t root = find(r);
        if (regionOfRoot[std::size_t(root)] < 0) {
            regionOfRoot[std::size_t(root)] = std::int32_t(regions.size());
            regions.emplace_back();
        }
        regions[std::size_t(regionOfRoot[std::size_t(root)])].push_back(r);
    }
    return regions;
}

// The region whose best run is direct, then cheapest; the first when no run
// is left open.
std::size_t RadiusLayerSearch::nextRegion(const std::vector<std::vector<std::int32_t>>& regions,
                                          const std::vector<AxialRun>& runs) const
{
    // Regions must not be empty. Here a direct link outranks a short distance; sweepRegion, in
    // contrast, looks at the angle first.
    std::size_t chosen = 0;
    bool bestDirect = false, any = false;
    float bestCost = std::numeric_limits<float>::max();
    for (std::size_t g = 0; g < regions.size(); ++g)
        for (const std::int32_t r : regions[g]) {
            if (!hasOpenCell(runs[std::size_t(r)]))
                continue;
            const Candidate c = candidate(runs[std::size_t(r)]);
            if ((c.direct && !bestDirect) || (c.direct == bestDirect && c.cost < bestCost)) {
                bestDirect = c.direct;
                bestCost = c.cost;
                chosen = g;
                any = true;
            }
        }
    return any ? chosen : 0;
}

// The region's runs, the nearest one in angle first, each swept from its
// entry to its other end.
void RadiusLayerSearch::sweepRegion(std::vector<std::int32_t> region,
                                    const std::vector<AxialRun>& runs, RadialCoverageResult& out)
{
    // The region is taken by value because swept runs are erased from it. The loop ends early once
    // the whole radius is covered or no run left in the region has an open cell.
    bool firstRun = true;
    while (!region.empty() && visitedCount_ < clearCount_) {
        std::ptrdiff_t pick = -1;
        Candidate best;
        std::int32_t bestDa = 0;
        for (std::size_t k = 0; k < region.size(); ++k) {
            const AxialRun& run = runs[std::size_t(region[k])];
            if (!hasOpenCell(run))
                continue;
            const Candidate c = candidate(run);
            const std::int32_t da = std::abs(signedColumns(column_, run.column));
            // Fewest columns away first, then a direct link, then cost. Another open run in the
            // tool's own column, at distance 0, therefore comes before the neighbouring columns.
            const bool better = pick < 0 || da < bestDa ||
                                (da == bestDa && c.direct && !best.direct) ||
                                (da == bestDa && c.direct == best.direct && c.cost < best.cost);
            if (better) {
                pick = std::ptrdiff_t(k);
                best = c;
                bestDa = da;
            }
        }
        if (pick < 0)
            break;
        const AxialRun run = runs[std::size_t(region[std::size_t(pick)])];
        region.erase(region.begin() + pick);
        // best.entry was computed for the tool's present cell, which has not moved since; sweepRun
        // moves it, so the candidates are worked out anew in the next round.
        sweepRun(run, best.entry, firstRun, out);
        firstRun = false;
    }
}

// One run: joined to the pass before by a straight move or a detour where
// the layer allows, else a new component; then along the axis with a spur
// past each end where the neighbour row leaves a cusp.
void RadiusLayerSearch::sweepRun(const AxialRun& run, std::int32_t entry, bool firstRun,
                                 RadialCoverageResult& out)
{
    const float stepover = p_.RoughingStepover;
    // For a run of a single row, exit and entry are the same.
    const std::int32_t exit = entry == run.last ? run.first : run.last;
    bool startNew = components.empty();
    std::vector<GridCell> link;
    if (!startNew) {
        // Safe to read, since a component receives its first pose in the same call that creates
        // it.
        const ToolPose& last = components.back().back();
        const float lastRadius = std::hypot(last.ToolPosition.x, last.ToolPosition.y);
        // The first run of a region may continue the component only as a step straight inward: one
        // stepover below the last pose and in the same cell. With a stepover of 1 at radius 9, a
        // last radius of 10 qualifies, while a last radius of 9, from an earlier region of this
        // layer, starts a new component.
        if (firstRun || std::fabs(lastRadius - radius_) > stepover * 0.25f) {
            if (std::fabs(lastRadius - (radius_ + stepover)) > stepover * 0.25f)
                startNew = true;
            else
                startNew = !(entry == row_ && run.column == column_);
        } else if (!straightClear(entry, run.column)) {
            if (detour(entry, run.column, link) &&
                link.back() == GridCell{entry, wrapColumn(run.column)})
                ++out.NeighbourConnections;
            else
                startNew = true;
        }
    }
    // A new component must not begin with the cells of a link, so a link filled above is
    // discarded.
    if (startNew) {
        components.emplace_back();
        link.clear();
    }
    std::vector<ToolPose>& component = components.back();
    // Starts at 1 because cell 0 is where the tool stands. The link cuts as well, so its cells are
    // marked as covered.
    for (std::size_t k = 1; k < link.size(); ++k) {
        appendPose(component, poseAt(link[k].Row, link[k].Column));
        markFootprint(link[k].Row, link[k].Row, link[k].Column, out);
    }
    const ToolPose entryPose = poseAt(entry, run.column);
    if (component.empty()) {
        component.push_back(entryPose);
        lastUnwrapped_ = entryPose.UnwrappedAngle;
    } else {
        // A detour already ends on the entry cell; without this test the pose would be appended
        // twice.
        const glm::vec3 d = entryPose.ToolPosition - component.back().ToolPosition;
        if (glm::dot(d, d) > 1e-12f)
            appendPose(component, entryPose);
    }
    // The spur at the entry comes before the pass and points away from the run.
    appendEndSpur(component, entry, run.column, entry == run.first ? -1 : 1);
    // The pass along the axis is a single move at a constant angle, so the exit pose is pushed
    // directly, without intermediate poses.
    if (exit != entry) {
        component.push_back(poseAt(exit, run.column));
        lastUnwrapped_ = component.back().UnwrappedAngle;
    }
    // A run of one row has its second spur on the side the first did not take: a run at row 4
    // alone tries row 3, then row 5.
    appendEndSpur(component, exit, run.column,
                  exit == entry ? (entry == run.first ? 1 : -1) : (exit == run.last ? 1 : -1));
    markFootprint(entry, exit, run.column, out);
    // The next candidates and links are measured from here.
    row_ = exit;
    column_ = run.column;
}

// Plans one radius from grid to sweeps. The members set first are needed by all stages, and
// offset_ must be fixed before the grid is tested, since the column angles depend on it. row_ is
// kept from the radius before.
bool RadiusLayerSearch::run(std::int32_t index, float radius, RadialCoverageResult& out)
{
    layerIndex_ = index;
    radius_ = radius;
    columns_ = RadiusLayerColumns(radius, rho_);
    detourColumns_ = DetourColumns(columns_);
    offset_ = Path4d::WrapAngle(lastUnwrapped_);
    const std::size_t cells = std::size_t(rows_) * std::size_t(columns_);
    clear_.assign(cells, 0);
    visited_.assign(cells, 0);

    const Clock::time_point gridStart = Clock::now();
    markClearCells();
    gridSeconds += secondsSince(gridStart);
    clearCount_ = std::uint64_t(std::count(clear_.begin(), clear_.end(), 1));
    visitedCount_ = 0;
    // Counted before the early return, so a fully blocked radius adds its cells here but not to
    // the layer count.
    out.ObstacleCells += cells - clearCount_;
    if (clearCount_ == 0)
        return false;
    ++out.RadialLayerCount;
    // 0 stands for not set yet; afterwards the smallest column count is kept.
    out.InnerAngleSamples =
        out.InnerAngleSamples == 0 ? columns_ : std::min(out.InnerAngleSamples, columns_);

    const Clock::time_point searchStart = Clock::now();
    // The tool's cell expressed in the new grid. As offset_ was just taken from lastUnwrapped_,
    // this is column 0, and a step inward can keep the angle.
    column_ = wrapColumn(
        std::lround(Path4d::WrapAngle(lastUnwrapped_ - offset_) * float(columns_) / Math::kTwoPiF));
    std::vector<AxialRun> runs;
    std::vector<std::vector<std::int32_t>> columnRuns;
    findAxialRuns(runs, columnRuns);
    std::vector<std::vector<std::int32_t>> regions = joinRunsIntoRegions(runs, columnRuns);
    out.SweepRegions += regions.size();
    // Each round removes one region, so the loop ends even if a region yields no pass.
    while (!regions.empty() && visitedCount_ < clearCount_) {
        const std::size_t chosen = nextRegion(regions, runs);
        std::vector<std::int32_t> region = std::move(regions[chosen]);
        regions.erase(regions.begin() + std::ptrdiff_t(chosen));
        sweepRegion(std::move(region), runs, out);
    }
    out.UnreachableCells += clearCount_ - visitedCount_;
    searchSeconds += secondsSince(searchStart);
    return true;
}

} // namespace

// Derives the grid sizes and the radii from the parameters. The larger of the two tool radii is
// used throughout.
RadialCoverageSizes ComputeRadialCoverageSizes(const RoughingPlannerParameters& p,
                                               float stockRadius)
{
    RadialCoverageSizes sizes;
    sizes.ToolRadius = std::max(p.ToolShankRadius, p.ToolTipRadius);
    const float turn = Math::kTwoPiF * stockRadius;
    sizes.OuterSamples = std::max(3, ceilCount(turn / sizes.ToolRadius));
    // With a layer height of 1, a segment spacing of 2 and a tool radius of 3, the candidates are
    // 0.5, 0.5 and 0.75, giving 0.5. The floor of 0.02 keeps the sample count down.
    sizes.FieldSpacing =
        std::max(0.02f, std::min({p.LayerHeight * 0.5f, p.RoughingSegmentSpacing * 0.25f,
                                  sizes.ToolRadius * 0.25f}));
    sizes.FieldSamples = std::max(sizes.OuterSamples, ceilCount(turn / sizes.FieldSpacing));
    // The first radius is the stock radius itself: 10 with a stepover of 3 gives 10, 7, 4 and 1.
    // The limit on the count ends the loop even for a stepover of 0.
    for (float r = stockRadius; r > p.GeometryTolerance && sizes.Radii.size() < 1000000;
         r -= p.RoughingStepover)
        sizes.Radii.push_back(r);
    return sizes;
}

// As many columns as keep the arc between them within the tool radius: radius 10 and tool radius 3
// give 62.83 / 3, rounded up to 21. At least 3, also at radius 0, and the divisor is kept above 0.
std::int32_t RadiusLayerColumns(float radius, float toolRadius)
{
    return std::max(
        3, ceilCount(std::max(0.0f, Math::kTwoPiF * radius) / std::max(toolRadius, 1e-5f)));
}

// About one column in 24, rounded down: 100 columns allow 4, while 21 allow none, and detour()
// then gives up at once.
std::int32_t DetourColumns(std::int32_t columns)
{
    return std::max(0, std::int32_t(std::floor(float(columns) * 0.2617994f / Math::kTwoPiF)));
}

namespace {

// The plan on the field buildField makes with the given columns a slice, of
// collisionSlices rows at most.
RadialCoverageResult planCoverage(const std::vector<RoughingLayer>& layers,
                                  std::size_t collisionSlices,
                                  const std::function<RadialSurfaceField(std::int32_t)>& buildField,
                                  const RoughingPlannerParameters& parameters, float stockRadius)
{
    // The field arrives as a function so that the size checks run before it is built. Without
    // layers the result stays at its defaults and nothing is built.
    RadialCoverageResult result;
    if (layers.empty())
        return result;
    const RadialCoverageSizes sizes = ComputeRadialCoverageSizes(parameters, stockRadius);
    // The outer radius layer has the most columns; the field is finer still.
    CheckRadialGridCells(double(layers.size()),
                         double(Math::kTwoPiF * stockRadius / sizes.ToolRadius) + 1.0);
    CheckRadialGridCells(double(collisionSlices),
                         double(Math::kTwoPiF * stockRadius / sizes.FieldSpacing) + 1.0);
    result.OuterAngleSamples = sizes.OuterSamples;
    result.MillingSpacing = sizes.ToolRadius;

    const Clock::time_point surfaceStart = Clock::now();
    const RadialSurfaceField field = buildField(sizes.FieldSamples);
    result.SurfaceSeconds = secondsSince(surfaceStart);
    // The preview shares the sizes and the field but replaces the search, the merging and the end
    // turns.
    if (parameters.AxialRoughingSingleLayer) {
        PlanSurfacePreview(result, layers, field, parameters, sizes.ToolRadius, stockRadius);
        return result;
    }

    std::vector<float> heights;
    for (const RoughingLayer& layer : layers)
        heights.push_back(layer.Height);
    // Rows within a tool radius of each row, worked out once because the heights are the same at
    // all radii. The 1e-6 keeps rows exactly a tool radius away inside despite rounding.
    std::vector<std::pair<std::int32_t, std::int32_t>> footprint;
    for (const float h : heights) {
        const auto [lo, hi] =
            HeightsWithin(heights, h - sizes.ToolRadius - 1e-6f, h + sizes.ToolRadius + 1e-6f);
        footprint.emplace_back(std::int32_t(lo), std::int32_t(hi));
    }

    RadiusLayerSearch search(layers, field, footprint, parameters, sizes.ToolRadius);
    // From the outside in, as a step inward continues from the radius before. The first radius
    // without a clear cell ends the plan, and smaller ones are not tried.
    for (std::size_t i = 0; i < sizes.Radii.size(); ++i)
        if (!search.run(std::int32_t(i), sizes.Radii[i], result))
            break;
    result.GridSeconds = search.gridSeconds;
    result.PathSearchSeconds = search.searchSeconds;

    for (std::vector<ToolPose>& component : search.components) {
        // Merging comes first, so the end turn test works on fewer poses. The spur tips survive it
        // because the tool reverses there.
        MergeCollinearRoughingPoses(component);
        if (parameters.RoughingEndTurnExtension > 0.0f)
            ExtendRoughingEndTurns(component, layers, field, parameters, sizes.ToolRadius);
    }
    result.Components = std::move(search.components);
    return result;
}

} // namespace

// Builds the field from collision layers; the lambda may capture by reference because it is called
// before this function returns.
RadialCoverageResult PlanRadialCoverage(const std::vector<RoughingLayer>& layers,
                                        const std::vector<RoughingLayer>& collisionLayers,
                                        const std::vector<glm::vec3>& vertices,
                                        const RoughingPlannerParameters& parameters,
                                        float stockRadius)
{
    return planCoverage(
        layers, collisionLayers.size(),
        [&](std::int32_t samples) {
            return BuildRadialSurfaceField(collisionLayers, vertices, samples);
        },
        parameters, stockRadius);
}

// The same plan with the field built straight from slices, without turning them into layers first.
RadialCoverageResult PlanRadialCoverageOnSlices(const std::vector<RoughingLayer>& layers,
                                                const Path4d::SlicedLayers& collisionSlices,
                                                const std::vector<glm::vec3>& vertices,
                                                const RoughingPlannerParameters& parameters,
                                                float stockRadius)
{
    return planCoverage(
        layers, collisionSlices.size(),
        [&](std::int32_t samples) {
            return BuildRadialSurfaceField(collisionSlices, vertices, samples);
        },
        parameters, stockRadius);
}

} // namespace CoarsePath4d
