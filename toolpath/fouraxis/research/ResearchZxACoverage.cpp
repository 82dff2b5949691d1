/*
 * Plans roughing cuts by testing a grid of rows and columns at ever smaller radii and linking its
 * free cells into chains of poses. PlanZxACoverage first samples the part's reach per envelope
 * layer and angle, then gives that field to one ZxACoverageSearch and calls Run for each radius,
 * from the stock inwards, until the radius runs out or a grid has no free cell. The search carries
 * its angle, row and open chain from call to call, so the radii must descend. Each Run marks cells
 * in parallel, walks the columns serially and adds its counts to the shared result.
 */
#include "toolpath/fouraxis/research/ResearchZxACoverage.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/research/ResearchAngles.h"
#include "toolpath/fouraxis/roughing/RadialGridLimit.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace FourAxisResearch {

namespace {

constexpr float kZxATwoPi = Math::kTwoPiF;
constexpr float kZxALinkTurn = 0.0872665f; // 5 degrees

// The binary searches below need a flat ascending list; nothing here sorts, so the layers must
// already ascend in height.
std::vector<float> zxaHeights(const std::vector<Path4d::RoughingLayer>& layers)
{
    std::vector<float> heights;
    heights.reserve(layers.size());
    for (const Path4d::RoughingLayer& layer : layers)
        heights.push_back(layer.Height);
    return heights;
}

// The half-open index range of the ascending heights within [lo, hi].
std::pair<std::size_t, std::size_t> zxaHeightsWithin(const std::vector<float>& heights, float lo,
                                                     float hi)
{
    // Both ends are included: heights 0, 1, 2, 3 with lo 1 and hi 2 give {1, 3}. A range that
    // matches nothing gives two equal indices.
    const auto first = std::lower_bound(heights.begin(), heights.end(), lo);
    const auto last = std::upper_bound(first, heights.end(), hi);
    return {std::size_t(first - heights.begin()), std::size_t(last - heights.begin())};
}

// One radius layer's grid, the walk over it and the components it opens;
// the current A angle and row carry over from layer to layer.
class ZxACoverageSearch
{
public:
    ZxACoverageSearch(const std::vector<Path4d::RoughingLayer>& layers,
                      const std::vector<Path4d::RoughingLayer>& envelope,
                      const std::vector<float>& field,
                      const CoarsePath4d::RoughingPlannerParameters& p, std::int32_t columns)
        : layers_(layers), envelope_(envelope), layerHeights_(zxaHeights(layers)),
          envelopeHeights_(zxaHeights(envelope)), field_(field), p_(p),
          rows_(std::int32_t(layers.size())), n_(columns), step_(kZxATwoPi / float(columns)),
          tool_(p.RoughingToolRadius)
    {
    }

    // false when the layer has no free cell: the descent ends there.
    bool Run(std::int32_t k, float radius, Path4d::RoughingPlanningResult& out)
    {
        k_ = k;
        r_ = radius;
        // Column 0 is laid at the angle where the previous layer ended, so the new grid starts at
        // the tool and a step down can stay in the same cell.
        phase_ = Wrap0(aCur_);
        const std::size_t cells = std::size_t(rows_) * std::size_t(n_);
        free_.assign(cells, 0);
        visited_.assign(cells, 0);

        const auto gridStart = FourAxisContours::SteadyClock::now();
        markFreeCells();
        gridSeconds += FourAxisContours::SecondsSince(gridStart);
        const std::uint64_t freeCount = std::uint64_t(std::count(free_.begin(), free_.end(), 1));
        out.RoughingObstacleCellCount += cells - freeCount;
        if (freeCount == 0)
            return false;
        ++out.RoughingRadialLayerCount;
        out.RoughingMinimumAngleSampleCount = n_;

        const auto searchStart = FourAxisContours::SteadyClock::now();
        visitedCount_ = 0;
        // The wrapped difference is near 0 or, through rounding, near a full turn; lround then
        // gives 0 or n_, and the modulo brings both to column 0.
        const std::int32_t c0 = std::int32_t(
            ((std::lround(Wrap0(aCur_ - phase_) * float(n_) / kZxATwoPi) % n_) + n_) % n_);
        // The old value counts columns from the previous grid's phase, so it is restated in this
        // grid before continuesLastComponent compares columns.
        lastColumn_ = c0;
        // Columns are taken in rising order round the turn, which lets the unwrapped angle keep
        // growing; the loop ends early once the visited count reaches the free count.
        for (std::int32_t q = 0; q < n_ && visitedCount_ < freeCount; ++q)
            walkColumn((c0 + q) % n_);
        if (visitedCount_ < freeCount)
            out.RoughingUnreachableCellCount += freeCount - visitedCount_;
        out.RoughingCoveredCellCount += visitedCount_;
        searchSeconds += FourAxisContours::SecondsSince(searchStart);
        return true;
    }

    std::vector<std::vector<Path4d::ToolPose>> components;
    double gridSeconds = 0.0;
    double searchSeconds = 0.0;

private:
    std::size_t cell(std::int32_t row, std::int32_t col) const
    {
        return std::size_t(row) * std::size_t(n_) + std::size_t(col);
    }
    bool isFree(std::int32_t row, std::int32_t col) const { return free_[cell(row, col)] != 0; }
    std::int32_t wrapColumn(long c) const { return std::int32_t(((c % n_) + n_) % n_); }

    void markFreeCells()
    {
        // Field samples start at angle 0 but grid columns start at phase_, so column j reads the
        // field at j + offset. The shift is rounded to a whole sample: a phase of 2.4 steps gives
        // offset 2.
        const long offset = std::lround(phase_ / step_);
        const float clearance = p_.RoughingFinishAllowance + p_.GeometryTolerance;
        // Width of one column along the arc at this radius. It shrinks with r_, so the same tool
        // spans more columns further in; the floor keeps the division below finite.
        const float arc = std::max(1e-5f, step_ * r_);
        FourAxis::ParallelForLowestError(rows_, 1, [&](std::int64_t row) {
            const float z = layers_[std::size_t(row)].Height;
            const auto [lo, hi] =
                zxaHeightsWithin(envelopeHeights_, z - tool_ - 1e-6f, z + tool_ + 1e-6f);
            for (std::int32_t j = 0; j < n_; ++j) {
                float h = 0.0f;
                for (std::size_t e = lo; e < hi; ++e) {
                    const float dz = envelope_[e].Height - z;
                    // At a height dz from the tool's centre the half-width is the root of tool
                    // squared minus dz squared. With tool 3, dz 0 and arc 1.5 the window reaches 2
                    // columns to either side, five samples in all. The clamp covers layers let in
                    // by the 1e-6 margin, whose difference would be negative.
                    const float w = std::max(tool_ * tool_ - dz * dz, 0.0f);
                    const long d = long(std::ceil(std::sqrt(w) / arc));
                    const float* samples = field_.data() + e * std::size_t(n_);
                    for (long c = long(j) + offset - d; c <= long(j) + offset + d; ++c)
                        h = std::max(h, samples[wrapColumn(c)]);
                }
                // The largest reach in the window decides, so one high sample blocks the cell.
                // Each task writes only its own row, and free_ holds whole bytes, so the tasks
                // need no lock.
                free_[cell(std::int32_t(row), j)] = r_ > h + clearance ? 1 : 0;
            }
        });
    }

    Path4d::ToolPose cellPose(std::int32_t row, std::int32_t col, float reference) const
    {
        const float a = Wrap0(float(col) * step_ + phase_);
        Path4d::ToolPose pose;
        pose.Slice = layers_[std::size_t(row)].Slice;
        pose.OffsetLevel = k_;
        pose.Motion = Path4d::PoseMotion::Cut;
        pose.Kind = Path4d::ToolpathKind::Roughing;
        pose.ContactPoint = pose.ToolPosition =
            glm::vec3(r_ * std::cos(a), r_ * std::sin(a), layers_[std::size_t(row)].Height);
        pose.ToolDirection = glm::vec3(std::cos(a), std::sin(a), 0.0f);
        pose.Angle = a;
        // Takes the turn of a nearest to reference, then moves one turn on if that would go
        // backwards. From reference 6.2, a = 0.1 gives about 6.383; from reference 1.0, a = 0.5
        // gives 0.5 and then about 6.783. The 1e-6 slack stops rounding at an unchanged angle from
        // adding a whole turn.
        float u = reference + WrapPi(a - Wrap0(reference));
        if (u < reference - 1e-6f)
            u += kZxATwoPi;
        pose.UnwrappedAngle = u;
        pose.EndpointConnection = 0;
        return pose;
    }

    // The cells of the layers within the tool radius of row, in column col.
    void markAround(std::int32_t row, std::int32_t col)
    {
        // One pass also covers the free cells at nearby heights, so later passes need not start
        // there. The count grows only on a cell's first visit, which Run relies on when it
        // compares it with the free count.
        const float z = layers_[std::size_t(row)].Height;
        const auto [lo, hi] = zxaHeightsWithin(layerHeights_, z - tool_ - 1e-6f, z + tool_ + 1e-6f);
        for (std::size_t i = lo; i < hi; ++i) {
            const std::size_t c = cell(std::int32_t(i), col);
            if (free_[c] && !visited_[c]) {
                visited_[c] = 1;
                ++visitedCount_;
            }
        }
    }

    // Whether the tool can go on from the last component's end to (row, col)
    // without leaving the free cells (same radius layer), or straight down
    // one stepover at the same cell.
    bool continuesLastComponent(std::int32_t row, std::int32_t col) const
    {
        // Needs at least one component; walkColumn tests for that before calling.
        const Path4d::ToolPose& last = components.back().back();
        const float rLast = std::hypot(last.ToolPosition.x, last.ToolPosition.y);
        const float stepover = p_.RoughingStepover;
        // The last pose's own radius tells which layer it lies on. A quarter stepover absorbs
        // float rounding and still separates neighbouring layers.
        if (std::fabs(rLast - r_) <= 0.25f * stepover) {
            const long dr = long(row) - long(currentRow_);
            long dc = ((long(col) - long(lastColumn_)) % n_ + n_) % n_;
            // Takes the short way round: with 100 columns, going from column 1 to column 98 turns
            // 97 into -3.
            if (dc > n_ / 2)
                dc -= n_;
            // Two samples per row or column on the longer axis, so the line advances by at most
            // half a cell between tests. The minimum of 1 avoids a division by zero when the cell
            // is unchanged.
            const long steps = std::max({2 * std::labs(dr), 2 * std::labs(dc), 1L});
            for (long s = 0; s <= steps; ++s) {
                const double t = double(s) / double(steps);
                const long r = std::lround(double(currentRow_) + t * double(dr));
                const long c = std::lround(double(lastColumn_) + t * double(dc));
                if (r < 0 || r >= rows_ || !isFree(std::int32_t(r), wrapColumn(c)))
                    return false;
            }
            return true;
        }
        // A new layer continues the old chain only by a step down in place: with stepover 4,
        // radius 20 links to 16 at the same row and column. A shift to another cell at the same
        // time opens a new component.
        return std::fabs(rLast - (r_ + stepover)) <= 0.25f * stepover && row == currentRow_ &&
               col == lastColumn_;
    }

    void appendTo(std::vector<Path4d::ToolPose>& component, const Path4d::ToolPose& pose) const
    {
        if (component.empty()) {
            component.push_back(pose);
            return;
        }
        // A pose within 1e-6 of the chain's end is skipped, so no zero-length move is added here.
        const glm::vec3 d = pose.ToolPosition - component.back().ToolPosition;
        if (glm::dot(d, d) > 1e-12f)
            AppendLinkPoses(component, component.back(), pose, p_.RoughingSegmentSpacing);
    }

    void walkColumn(std::int32_t col)
    {
        // Each pass marks at least its starting cell, so a column needs at most rows_ passes and
        // one more that finds nothing.
        for (std::int32_t attempt = 0; attempt <= rows_; ++attempt) {
            std::int32_t row = -1;
            for (std::int32_t i = 0; i < rows_; ++i) {
                const std::size_t c = cell(i, col);
                if (!free_[c] || visited_[c])
                    continue;
                // Picks the row nearest to where the tool stands; the strict test gives a tie to
                // the lower index.
                if (row < 0 || std::abs(i - currentRow_) < std::abs(row - currentRow_))
                    row = i;
            }
            if (row < 0)
                return;
            // Sweeps towards the farther end: with 5 rows, a start at row 0, 1 or 2 goes up and
            // one at 3 or 4 goes down.
            const std::int32_t d = row <= rows_ / 2 ? 1 : -1;
            if (components.empty() || !continuesLastComponent(row, col))
                components.emplace_back();
            std::vector<Path4d::ToolPose>& component = components.back();
            appendTo(component, cellPose(row, col, aCur_));
            markAround(row, col);
            std::int32_t end = row;
            // The sweep runs on over cells already visited; only a blocked cell or the grid's edge
            // stops it.
            for (std::int32_t next = row + d; next >= 0 && next < rows_ && isFree(next, col);
                 next += d) {
                appendTo(component, cellPose(next, col, component.back().UnwrappedAngle));
                markAround(next, col);
                end = next;
            }
            // The next pass, column and layer start from these three values. aCur_ carries on even
            // when a new component opens, so the unwrapped angle does not restart with it.
            currentRow_ = end;
            lastColumn_ = col;
            aCur_ = component.back().UnwrappedAngle;
        }
    }

    // The referenced objects must outlive the search. PlanZxACoverage passes the Layers of the
    // same result that Run updates, so Run may change its counters but not its Layers.
    const std::vector<Path4d::RoughingLayer>& layers_;
    const std::vector<Path4d::RoughingLayer>& envelope_;
    const std::vector<float> layerHeights_;
    const std::vector<float> envelopeHeights_;
    const std::vector<float>& field_;
    const CoarsePath4d::RoughingPlannerParameters& p_;
    const std::int32_t rows_;
    const std::int32_t n_;
    const float step_;
    const float tool_;
    std::int32_t k_ = 0;
    float r_ = 0.0f;
    float phase_ = 0.0f;
    float aCur_ = 0.0f;
    std::int32_t currentRow_ = 0;
    std::int32_t lastColumn_ = 0;
    std::uint64_t visitedCount_ = 0;
    std::vector<std::uint8_t> free_;
    std::vector<std::uint8_t> visited_;
};

} // namespace

std::int32_t ZxAAngleSamples(float stockRadius, float toolRadius)
{
    // Spaces the samples at most half a tool radius apart on the stock surface: stock 20 and tool
    // 3 give 2 pi x 20 / 1.5 = 83.8, so 84.
    const float samples = std::ceil(kZxATwoPi * stockRadius / (0.5f * toolRadius));
    // The grid limit refuses anything near the int32 range first.
    return samples > 3.0f ? std::int32_t(std::min(samples, 2.0e9f)) : 3;
}

std::vector<float> ZxASurfaceField(const std::vector<Path4d::RoughingLayer>& envelope,
                                   std::int32_t samples)
{
    std::vector<float> field(envelope.size() * std::size_t(samples), 0.0f);
    // One task per envelope layer: the loop keeps one error slot a task.
    FourAxis::ParallelForLowestError(std::int64_t(envelope.size()), 1, [&](std::int64_t layer) {
        const std::size_t e = std::size_t(layer);
        for (std::int32_t j = 0; j < samples; ++j) {
            const float a = Wrap0(float(j) * kZxATwoPi / float(samples));
            const float s = std::sin(a), c = std::cos(a);
            float best = 0.0f;
            for (const auto& contour : envelope[e].Contours)
                for (const CoarsePath4d::AtomicSegment& atom : contour) {
                    const float px = atom.Start.x, py = atom.Start.y;
                    const float dx = atom.End.x - px, dy = atom.End.y - py;
                    // Solves for the t at which the atom's point has a zero cross product with the
                    // ray direction. For an atom from (10, -5) to (10, 5) and a = 0, den is -10, t
                    // is 0.5 and reach is 10.
                    const float den = dx * s - dy * c;
                    // An atom parallel to the ray, or without length, has no single crossing to
                    // solve for.
                    if (std::fabs(den) <= 1e-8f)
                        continue;
                    const float t = -(px * s - py * c) / den;
                    // The slack keeps a ray through a shared end point from slipping between two
                    // atoms; the clamp then puts the hit back on the atom.
                    if (t < -1e-5f || t > 1.00001f)
                        continue;
                    const float tc = std::clamp(t, 0.0f, 1.0f);
                    const float reach = (px + tc * dx) * c + (py + tc * dy) * s;
                    // The solution lies on the full line through the axis, so a negative reach
                    // belongs to the opposite angle. A ray that hits nothing leaves 0.
                    if (reach >= 0.0f)
                        best = std::max(best, reach);
                }
            field[e * std::size_t(samples) + std::size_t(j)] = best;
        }
    });
    return field;
}

void AppendLinkPoses(std::vector<Path4d::ToolPose>& component, const Path4d::ToolPose& from,
                     const Path4d::ToolPose& to, float spacing)
{
    // The stricter of two limits sets the number of pieces. A move of 10 at spacing 2 needs
    // ceil(10 / 1.998) = 6 and a turn of 0.2 rad needs ceil(2.29) = 3, so six poses are added, the
    // target included. The 0.001 floor copes with zero spacing.
    const float distance = glm::length(to.ToolPosition - from.ToolPosition);
    const float m1 = std::max(1.0f, std::ceil(distance / std::max(0.999f * spacing, 0.001f)));
    const float m2 = std::ceil(std::fabs(to.UnwrappedAngle - from.UnwrappedAngle) / kZxALinkTurn);
    const std::int64_t m = std::int64_t(std::min(std::max(m1, m2), 1.0e7f));
    for (std::int64_t i = 1; i < m; ++i) {
        const float t = float(i) / float(m);
        Path4d::ToolPose pose;
        pose.Slice = to.Slice;
        pose.OffsetLevel = to.OffsetLevel;
        pose.Motion = Path4d::PoseMotion::Cut;
        pose.Kind = Path4d::ToolpathKind::Roughing;
        pose.UnwrappedAngle = (1.0f - t) * from.UnwrappedAngle + t * to.UnwrappedAngle;
        pose.Angle = Wrap0(pose.UnwrappedAngle);
        pose.ToolDirection = glm::vec3(std::cos(pose.Angle), std::sin(pose.Angle), 0.0f);
        pose.ContactPoint = (1.0f - t) * from.ContactPoint + t * to.ContactPoint;
        pose.ToolPosition = (1.0f - t) * from.ToolPosition + t * to.ToolPosition;
        pose.EndpointConnection = 0;
        component.push_back(pose);
    }
    // The target is copied, not interpolated, so the link's end carries no rounding; only its
    // motion, kind and connection are overwritten.
    Path4d::ToolPose last = to;
    last.Motion = Path4d::PoseMotion::Cut;
    last.Kind = Path4d::ToolpathKind::Roughing;
    last.EndpointConnection = 0;
    component.push_back(last);
}

void MergeCollinearCoveragePoses(std::vector<Path4d::ToolPose>& c)
{
    if (c.size() < 3)
        return;
    std::vector<Path4d::ToolPose> kept{c.front()};
    for (std::size_t i = 1; i + 1 < c.size(); ++i) {
        // The comparison is with the last kept pose, not the last one examined, so small angle
        // drifts cannot add up over a run of dropped poses.
        const Path4d::ToolPose& k = kept.back();
        const Path4d::ToolPose& a = c[i];
        const Path4d::ToolPose& b = c[i + 1];
        // The wrapped test treats 0 and 2 pi as equal, while the unwrapped one keeps poses a whole
        // turn apart distinct. The z steps must not reverse: heights 0, 1, 2 allow the middle pose
        // to go, while 0, 2, 1 keep it as a turning point.
        const bool drop =
            k.OffsetLevel == a.OffsetLevel && a.OffsetLevel == b.OffsetLevel &&
            std::fabs(WrapPi(a.Angle - k.Angle)) <= 1e-5f &&
            std::fabs(WrapPi(b.Angle - a.Angle)) <= 1e-5f &&
            std::fabs(k.UnwrappedAngle - a.UnwrappedAngle) <= 0.001f &&
            std::fabs(a.UnwrappedAngle - b.UnwrappedAngle) <= 0.001f &&
            (a.ToolPosition.z - k.ToolPosition.z) * (b.ToolPosition.z - a.ToolPosition.z) >= 0.0f;
        if (!drop)
            kept.push_back(a);
    }
    kept.push_back(c.back());
    c = std::move(kept);
}

std::vector<std::vector<Path4d::ToolPose>>
PlanZxACoverage(Path4d::RoughingPlanningResult& result,
                const CoarsePath4d::RoughingPlannerParameters& roughing,
                const std::vector<Path4d::RoughingLayer>& envelope)
{
    const float tool = roughing.RoughingToolRadius;
    const float stock = result.CylinderStockRadius;
    const float spacing = 0.5f * tool;
    // Checked in double before any count is formed or anything allocated.
    const double columns = std::max(3.0, std::ceil(double(kZxATwoPi) * stock / spacing));
    // The search grid is layers by columns and the field is envelope layers by columns, so each
    // product needs its own check.
    CoarsePath4d::CheckRadialGridCells(double(result.Layers.size()), columns);
    CoarsePath4d::CheckRadialGridCells(double(envelope.size()), columns);
    const std::int32_t n = ZxAAngleSamples(stock, tool);
    result.RoughingAngleSampleCount = n;
    result.RoughingAngularMillingSpacing = spacing;
    // Stays 0 if no radius has a free cell; otherwise Run sets it to n. The cell and layer
    // counters are not reset here, so Run adds to whatever result already holds.
    result.RoughingMinimumAngleSampleCount = 0;

    const auto surfaceStart = FourAxisContours::SteadyClock::now();
    const std::vector<float> field = ZxASurfaceField(envelope, n);
    result.RoughingSurfaceSeconds = FourAxisContours::SecondsSince(surfaceStart);

    ZxACoverageSearch search(result.Layers, envelope, field, roughing, n);
    std::int32_t k = 0;
    // Stock 20 with stepover 4 and a small tolerance visits radii 20, 16, 12, 8 and 4. k numbers
    // them from 0 and becomes the poses' OffsetLevel.
    for (float r = stock; r > roughing.GeometryTolerance && !result.Layers.empty(); ++k) {
        if (!search.Run(k, r, result))
            break;
        // A stepover below the float spacing of a huge radius would leave
        // r where it is.
        const float next = r - roughing.RoughingStepover;
        if (!(next < r))
            break;
        r = next;
    }
    result.RoughingGridSeconds = search.gridSeconds;
    result.RoughingPathSearchSeconds = search.searchSeconds;

    std::vector<std::vector<Path4d::ToolPose>> components = std::move(search.components);
    std::size_t poses = 0;
    for (std::vector<Path4d::ToolPose>& component : components) {
        MergeCollinearCoveragePoses(component);
        poses += component.size();
    }
    // Counts the gaps between consecutive components; the empty case is split off because size() -
    // 1 would wrap to a huge unsigned value.
    result.RoughingRetractComponentCount = components.empty() ? 0 : components.size() - 1;

    using FourAxis::Report;
    using FourAxis::ReportStream;
    Report(ReportStream::Output,
           fmt::format("Generated {} radial coverage components across {} radius layers; covered "
                       "{} cells, unreachable {}, cutting poses {}.\n",
                       components.size(), result.RoughingRadialLayerCount,
                       result.RoughingCoveredCellCount, result.RoughingUnreachableCellCount,
                       poses));
    Report(ReportStream::Output,
           fmt::format("  A samples outer/inner: {}/{}, target milling spacing: {} mm\n", n,
                       result.RoughingMinimumAngleSampleCount, spacing));
    Report(ReportStream::Output,
           fmt::format("  Surface field: {} s, grids: {} s, path search: {} s\n",
                       result.RoughingSurfaceSeconds, result.RoughingGridSeconds,
                       result.RoughingPathSearchSeconds));
    return components;
}

} // namespace FourAxisResearch
