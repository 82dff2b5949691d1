// The stage-4 connector's settings check, its passes and the pass filter.

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/middle/MiddleCoordinate.h"
#include "toolpath/fouraxis/middle/Stage4ConnectorSteps.h"
#include "toolpath/fouraxis/middle/Stage4Messages.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace Path4d {

namespace {

} // namespace

// Throws for the first setting that fails, so one call reports one problem. The isfinite tests
// matter for NaN, which compares false with both bounds and would slip through a plain range test
// on the tolerance.
void CheckStage4Settings(const Stage4ConnectionSettings& s)
{
    const double tolerance = s.sameDirectionToleranceDeg;
    if (!std::isfinite(tolerance) || tolerance < 1.0 || tolerance > 180.0)
        throw std::invalid_argument(Stage4Messages::SameDirectionTolerance);
    if (!std::isfinite(s.safetyMargin) || !(s.safetyMargin > 0.0))
        throw std::invalid_argument(Stage4Messages::SafetyMargin);
    if (!std::isfinite(s.sweepStep) || !(s.sweepStep > 0.0) || s.sweepStep > 0.05)
        throw std::invalid_argument(Stage4Messages::SweepStep);
    if (!std::isfinite(s.maxDirectLinkLength) || !(s.maxDirectLinkLength > 0.0))
        throw std::invalid_argument(Stage4Messages::MaxDirectLinkLength);
}

// Passes come out in the order in which their ids first appear, and segments keep their input
// order even if rows of several passes are interleaved. Stage4EndsOf relies on that order when it
// takes the first and last segment as the ends.
std::vector<Stage4Pass> GroupStage4Passes(std::vector<Stage4RegionSegment> segments)
{
    std::vector<Stage4Pass> passes;
    std::unordered_map<std::int32_t, std::size_t> byId;
    for (const Stage4RegionSegment& s : segments) {
        // emplace leaves an existing entry alone, so the new index is stored only for an unseen
        // id: ids 7, 9, 7 map to 0, 1, 0. Indices are kept because push_back may move the passes.
        const auto [it, added] = byId.emplace(s.PassId, passes.size());
        if (added) {
            Stage4Pass pass;
            pass.passId = s.PassId;
            pass.machiningRegionId = s.MachiningRegionId;
            pass.sliceLayer = s.SliceLayer;
            pass.polygonId = s.PolygonId;
            pass.offsetLevel = s.OffsetLevel;
            passes.push_back(std::move(pass));
        }
        const glm::dvec3 d = RoundMiddlePoint(s.Direction);
        passes[it->second].segments.push_back(
            {RoundMiddlePoint(s.Start), RoundMiddlePoint(s.End), Stage4PlanarUnit(d)});
    }
    return passes;
}

// Removes whole passes whose sweep is not clear and keeps the rest in order. The counters in
// result are added to, not reset.
std::vector<Stage4Pass> FilterStage4Passes(std::vector<Stage4Pass> passes,
                                           const Stage4CollisionContext& context,
                                           Stage4ConnectionResult& result)
{
    const std::int64_t count = std::int64_t(passes.size());
    // Bytes, not std::vector<bool>: packed bits share memory, so concurrent checks could not write
    // them independently.
    std::vector<char> clear(passes.size(), 0);
    std::vector<std::size_t> examined(passes.size(), 0);
    const auto check = [&](std::int64_t k) {
        const std::size_t i = std::size_t(k);
        clear[i] = Stage4PassSweepClear(context, passes[i], &examined[i]) ? 1 : 0;
    };
    // Up to 16 passes are checked in a plain loop. Either way check(k) writes only slot k of the
    // two vectors.
    if (count > 16) {
        FourAxis::ParallelForLowestError(count, 1, check);
    } else {
        for (std::int64_t k = 0; k < count; ++k)
            check(k);
    }
    std::vector<Stage4Pass> kept;
    // Totals are gathered after all checks are done, so the counters need no locking; colliding
    // passes add their examined segments too.
    for (std::size_t i = 0; i < passes.size(); ++i) {
        ++result.passesChecked;
        result.segmentsChecked += examined[i];
        if (clear[i])
            kept.push_back(std::move(passes[i]));
        else
            ++result.passesColliding;
    }
    return kept;
}

// Must run before PlanStage4Region, which weights each meanDirection by the pass length.
void MeasureStage4Passes(std::vector<Stage4Pass>& passes)
{
    for (Stage4Pass& pass : passes) {
        double length = 0.0, x = 0.0, y = 0.0;
        for (const Stage4PassSegment& s : pass.segments) {
            const double l = glm::length(s.end - s.start);
            length += l;
            // Directions are weighted by length: 3 mm along x and 1 mm along y sum to (3, 1)
            // before normalising. The floor of 1e-9 lets a pass made only of zero-length segments
            // still yield a direction.
            x += std::max(l, 1e-9) * s.direction.x;
            y += std::max(l, 1e-9) * s.direction.y;
        }
        pass.length = length;
        pass.meanDirection = Stage4PlanarUnit({x, y, 0.0});
    }
}

// Needs at least one segment, which GroupStage4Passes ensures by appending one as it creates a
// pass. Reversing swaps the ends and their directions but does not negate the directions.
Stage4PassEnds Stage4EndsOf(const Stage4Pass& pass, bool reversed)
{
    const Stage4PassSegment& first = pass.segments.front();
    const Stage4PassSegment& last = pass.segments.back();
    if (reversed)
        return {last.end, last.direction, first.start, first.direction};
    return {first.start, first.direction, last.end, last.direction};
}

Stage4LinkPose Stage4LinkPoseOf(const glm::dvec3& point, const glm::dvec3& direction)
{
    return {glm::vec3(point), glm::vec2(float(direction.x), float(direction.y))};
}

} // namespace Path4d
