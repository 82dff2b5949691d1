/*
 * Cuts the middle tool's finishing and offset moves down to the pieces that lie in the rest
 * polygons of each selected slice. It first gathers the polygons worth keeping, then sorts the
 * poses into lists by slice and level, then finds polygons crossed by unsafe moves, and finally
 * emits the pieces in the others. The parallel vectors of the result share the index of
 * SliceLayers. Exclusion has to be complete before the first piece is emitted, since a move at one
 * level can rule out a polygon for all of them.
 */
#include "toolpath/fouraxis/rest/ClipSegmentToPolygons.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceRest.h"
#include "toolpath/fouraxis/rest/SixDecimals.h"
#include "toolpath/fouraxis/rest/ThreeSliceRestSteps.h"
#include "toolpath/fouraxis/roughing/RestRegions.h"

#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Path4d {

namespace {

// Inclusive lower limit on a polygon's absolute area, also handed to the caller in
// MinimumPolygonArea.
constexpr float kMinimumRestPolygonArea = 0.05f;

// Points into the selection's own pose vectors, so these must not change while the lists are in
// use.
struct LevelEntry
{
    const ToolPose* Pose = nullptr;
    bool Unsafe = false;
};

using LevelLists = std::map<std::int32_t, std::vector<LevelEntry>>;

// Used for positions and directions alike, so a rounded direction has unit length only to about
// six decimals.
glm::dvec3 roundedPoint(const glm::vec3& p)
{
    const double x = RoundToSixDecimals(double(p.x));
    const double y = RoundToSixDecimals(double(p.y));
    const double z = RoundToSixDecimals(double(p.z));
    return {x, y, z};
}

// The tool direction along a move; where the two ends cancel, the nearer
// end's direction.
glm::vec3 directionAlong(const ToolPose& from, const ToolPose& to, float t)
{
    // Blends the two directions linearly and scales the result back to unit length. For opposite
    // ends (1,0,0) and (-1,0,0) the blend at t = 0.5 is zero and cannot be scaled; the fallback
    // then returns the second end, as 0.5 is not below 0.5.
    const glm::vec3 d = (1.0f - t) * from.ToolDirection + t * to.ToolDirection;
    const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!(squared > 0.0f))
        return t < 0.5f ? from.ToolDirection : to.ToolDirection;
    return d * (1.0f / std::sqrt(squared));
}

// Only a move between two cutting poses removes material, so a retract or transfer in a list
// breaks the chain there.
bool bothCut(const LevelEntry& a, const LevelEntry& b)
{
    return a.Pose->Motion == PoseMotion::Cut && b.Pose->Motion == PoseMotion::Cut;
}

} // namespace

ThreeSliceRestWork ComputeThreeSliceRest(const ThreeSliceSelection& selection,
                                         const RestPolygonsByLayer* restPolygonsByLayer)
{
    ThreeSliceRestWork work;
    ThreeSliceRestIntersections& out = work.Intersections;
    const std::size_t n = selection.SliceLayers.size();
    out.MinimumPolygonArea = kMinimumRestPolygonArea;
    out.RestPolygonCount.assign(n, 0);
    out.KeptPolygonCount.assign(n, 0);
    out.SegmentCount.assign(n, 0);
    work.KeptPolygons.resize(n);
    std::unordered_map<std::int32_t, std::size_t> positions(n);
    // emplace keeps the first position if a slice is listed twice, matching the linear search of
    // the CSV writers.
    for (std::size_t i = 0; i < n; ++i)
        positions.emplace(selection.SliceLayers[i], i);

    // A slice that is selected but has no layer in the result gets no polygons, and its polygon
    // counts stay 0.
    std::unordered_set<std::int32_t> retained;
    for (const RoughingLayer& layer : selection.Result.Layers)
        retained.insert(layer.Slice);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t slice = selection.SliceLayers[i];
        if (retained.count(slice) == 0)
            continue;
        Clipper2Lib::PathsD polygons;
        // The default iterator only fills the null case and is never compared, because the test
        // below checks the pointer first.
        const auto given = restPolygonsByLayer != nullptr ? restPolygonsByLayer->find(slice)
                                                          : RestPolygonsByLayer::const_iterator();
        // An entry supplied by the caller is used even if it is empty, meaning no rest on that
        // slice; the rest is computed from the slice's cutting region only where no entry exists.
        if (restPolygonsByLayer != nullptr && given != restPolygonsByLayer->end())
            polygons = given->second;
        else
            polygons = RadialEnvelopeRest(SliceCuttingRegion(selection.Result.Poses, slice));
        out.RestPolygonCount[i] = polygons.size();
        // Clipper's area is signed by orientation, so fabs keeps holes as well: -0.06 stays and
        // 0.04 goes. Dropping polygons shifts the indices, and PolygonId later refers to the kept
        // list, not to the original one.
        for (auto& polygon : polygons)
            if (std::fabs(Clipper2Lib::Area(polygon)) >= double(kMinimumRestPolygonArea))
                work.KeptPolygons[i].push_back(std::move(polygon));
        out.KeptPolygonCount[i] = work.KeptPolygons[i].size();
    }

    // Levels: 0 for the finishing path; an offset pose's level counts its
    // loops inwards from the slice's highest loop number.
    std::vector<std::int32_t> highest(n, -1);
    // A full pass is needed before any level can be computed, as each level is measured from its
    // slice's highest loop.
    for (const ToolPose& pose : selection.RotaryOffsets) {
        const auto found = positions.find(pose.Slice);
        if (found != positions.end())
            highest[found->second] = std::max(highest[found->second], pose.OffsetLevel);
    }
    std::unordered_set<std::uint64_t> unsafe;
    // Level 0 records are left out because the set is later asked for positions in RotaryOffsets,
    // which only offset records refer to.
    for (const OffsetSafetyRecord& record : selection.OffsetSafety)
        if (record.OffsetLevel >= 1)
            unsafe.insert(record.Index);
    std::vector<LevelLists> levels(n);
    for (const ToolPose& pose : selection.Result.Poses) {
        const auto found = positions.find(pose.Slice);
        if (pose.Kind == ToolpathKind::Finishing && found != positions.end())
            levels[found->second][0].push_back({&pose, false});
    }
    for (std::size_t j = 0; j < selection.RotaryOffsets.size(); ++j) {
        const ToolPose& pose = selection.RotaryOffsets[j];
        const auto found = positions.find(pose.Slice);
        if (found == positions.end())
            continue;
        // With a highest loop of 3, loop 1 becomes level 2, or level 3 with OffsetsOnly.
        const std::int32_t level =
            highest[found->second] - pose.OffsetLevel + (selection.OffsetsOnly ? 1 : 0);
        // Level 0 is reserved for finishing poses, so an offset loop that comes out at 0 is
        // dropped instead of being mixed into that list.
        if (level > 0)
            levels[found->second][level].push_back({&pose, unsafe.count(j) != 0});
    }

    // A polygon that a move from or to an unsafe pose crosses is excluded.
    std::set<std::pair<std::int32_t, std::int32_t>> excluded;
    // Covers all levels of a slice before anything is emitted. If an unsafe move at level 2
    // crosses polygon 4, the pieces of level 0 in polygon 4 are dropped too. One unsafe end is
    // enough, and the set counts a polygon once however many moves cross it.
    for (std::size_t i = 0; i < n; ++i)
        for (const auto& [level, entries] : levels[i])
            for (std::size_t k = 1; k < entries.size(); ++k)
                if (bothCut(entries[k - 1], entries[k]) &&
                    (entries[k - 1].Unsafe || entries[k].Unsafe))
                    for (const ClippedPiece& piece :
                         ClipSegmentToPolygons(entries[k - 1].Pose->ToolPosition,
                                               entries[k].Pose->ToolPosition, work.KeptPolygons[i]))
                        excluded.emplace(selection.SliceLayers[i], piece.PolygonIndex);
    out.ExcludedPolygonCount = excluded.size();

    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t slice = selection.SliceLayers[i];
        // Segment ids restart at 0 on each slice and have no gaps, since excluded pieces do not
        // advance the counter. The map iterates levels in ascending order, so finishing pieces get
        // the lowest ids.
        std::uint64_t counter = 0;
        for (const auto& [level, entries] : levels[i])
            for (std::size_t k = 1; k < entries.size(); ++k) {
                if (!bothCut(entries[k - 1], entries[k]))
                    continue;
                const ToolPose& from = *entries[k - 1].Pose;
                const ToolPose& to = *entries[k].Pose;
                // A move may yield several pieces, one segment each, and none if it misses the
                // kept polygons.
                for (const ClippedPiece& piece : ClipSegmentToPolygons(
                         from.ToolPosition, to.ToolPosition, work.KeptPolygons[i])) {
                    if (excluded.count({slice, piece.PolygonIndex}) != 0) {
                        ++out.ExcludedSegmentCount;
                        continue;
                    }
                    MiddleIntersectionSegment segment;
                    segment.SliceLayer = slice;
                    segment.PolygonId = piece.PolygonIndex;
                    segment.OffsetLevel = level;
                    segment.SegmentId = counter++;
                    segment.Start = roundedPoint(piece.Start);
                    segment.End = roundedPoint(piece.End);
                    // The piece's parameters along the whole move give the directions at its cut
                    // ends: a piece from 0.25 to 0.75 starts with three quarters of the first
                    // pose's direction and one quarter of the second's.
                    segment.StartDirection =
                        roundedPoint(directionAlong(from, to, piece.StartParameter));
                    segment.EndDirection =
                        roundedPoint(directionAlong(from, to, piece.EndParameter));
                    out.Segments.push_back(segment);
                    ++out.SegmentCount[i];
                }
            }
    }
    return work;
}

// Returns only the intersections and discards the kept polygons; a caller that needs both uses
// ComputeThreeSliceRest. The unnamed float has no effect on the result.
ThreeSliceRestIntersections
MiddleToolThreeSliceRest::BuildIntersections(const ThreeSliceSelection& selection, float,
                                             const RestPolygonsByLayer* restPolygonsByLayer)
{
    return ComputeThreeSliceRest(selection, restPolygonsByLayer).Intersections;
}

} // namespace Path4d
