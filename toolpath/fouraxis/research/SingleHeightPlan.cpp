// The single-height research plan of both contour planners: the mesh in its
// planning frame, sliced, and only the layer nearest the requested height
// planned; its long segments connected, the medium ones spliced in, the
// short ones dropped (or, on a layer of very many segments, the short
// clusters filtered and the rest connected longest first).

#include "toolpath/fouraxis/research/SingleHeightPlan.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/ContourAtoms.h"
#include "toolpath/fouraxis/contours/ContourStageSteps.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/LayersFromMesh.h"
#include "toolpath/fouraxis/contours/MeshPlanningFrame.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/research/MediumFallbackJoin.h"
#include "toolpath/fouraxis/research/PoseStatistics.h"
#include "toolpath/fouraxis/research/ResearchLayerConnection.h"
#include "toolpath/fouraxis/research/ShortMdsClusters.h"

#include <glm/geometric.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace FourAxisResearch {
namespace {

// Instantiated for one segment type by both stages, so the filter result carries the same segment
// type as the list it was built from.
template <typename Segment>
using SegmentFilterResult = FourAxisContours::BasicMdsFilterResult<Segment>;

// Puts the segments with the greatest summed chord length first. The sort is stable, so segments
// of equal length keep their input order and the same layer gives the same sequence on each run.
template <typename Segment>
void sortLongestFirst(std::vector<Segment>& segments, const FourAxisContours::LayerAtoms& layer)
{
    // The comparison is strict, as std::stable_sort requires: a segment must not sort before
    // itself or before one of equal length.
    std::stable_sort(segments.begin(), segments.end(), [&](const Segment& a, const Segment& b) {
        return SegmentCutLength(layer, a.contour, a.atoms) >
               SegmentCutLength(layer, b.contour, b.atoms);
    });
}

// Runs the plan from mesh to poses: place, slice, pick one layer, classify or filter its segments,
// connect them, then fill the statistics. Result holds one layer, so the segment and statistics
// arrays have one entry each, at index 0.
template <typename Result, typename Segment, typename StagePlanner>
Result connectAtHeight(const StagePlanner& planner, const FourAxisContours::TriangleMesh& mesh,
                       float height, bool allowCrossContour)
{
    constexpr bool middle = std::is_same_v<StagePlanner, FourAxisContours::MiddlePlanner>;
    const FourAxisContours::SteadyClock::time_point entry = FourAxisContours::SteadyClock::now();
    Result result;
    // Placement comes first because it receives the result whose planning_translation is read for
    // the target height below.
    const FourAxisContours::TriangleMesh moved =
        FourAxisContours::PlaceMeshInPlanningFrame(result, planner, mesh);
    std::ostringstream heightText;
    heightText << height;
    FourAxis::Report(FourAxis::ReportStream::Output,
                     "Combining MDS segments (single layer @ height " + heightText.str() +
                         ")...\n");
    // Slices carry z values of the moved mesh, while the caller's height is in mesh coordinates.
    // With a translation of 5 in z, a requested height of 10 is looked for at z = 15.
    const float target = result.planning_translation.z + height;

    {
        // The contours live only in this block, so they are released before the segments are
        // connected.
        const LayerContourMap contours = SliceLayerContours(moved, planner);
        std::int32_t key = -1;
        float best = std::numeric_limits<float>::infinity();
        // A layer is placed by the z of the first point of its first contour. The strict
        // comparison lets the first layer visited win a tie: for target 1.5 and layers at z 1 and
        // 2, both distances are 0.5 and the second does not replace the first. A layer whose first
        // contour is empty is passed over.
        for (const auto& [index, layerContours] : contours) {
            if (layerContours.empty() || layerContours.front().empty())
                continue;
            const float distance = std::fabs(layerContours.front().front().z - target);
            if (distance < best) {
                best = distance;
                key = index;
            }
        }
        // A key still at -1 means no layer had a usable point. Nothing is then appended, and the
        // test for empty layers below raises the error, as it also does when the chosen layer
        // yields no contours.
        if (key >= 0) {
            FourAxisContours::LayerAtoms layer;
            BuildLayerAtoms(layer, key, contours.at(key), planner, nullptr, nullptr);
            if (!layer.contours.empty())
                result.layers.push_back(std::move(layer));
        }
    }
    if (result.layers.empty())
        throw std::runtime_error("Mesh slicing produced no valid contours");
    result.layer_segments.resize(1);
    result.layer_stats.resize(1);
    // A reference into result.layers: appending another layer after this point could reallocate
    // the vector and leave it dangling.
    FourAxisContours::LayerAtoms& layer = result.layers.front();
    FourAxisContours::detail::StageReachability(layer, planner);
    std::vector<Segment> segments;
    std::uint64_t unmachinable = 0;
    FourAxisContours::detail::StageSegments(segments, layer, unmachinable);
    // Recorded before any class or filter is applied, so the result lists the segments that are
    // dropped later as well.
    result.layer_segments[0] = segments;

    const auto& p = planner.Parameters();
    SegmentFilterResult<Segment> handedOn;
    std::vector<FourAxisContours::MdsPose> poses;
    // The limit is inclusive: 256 segments are still classified by length, 257 go to the cluster
    // filter.
    if (segments.size() <= kSingleHeightClassLimit) {
        const float s = p.segment_length_low_mm;
        // The long threshold is kept from falling below the short one or below zero. With a low
        // limit of 5 and a high limit of 3 it becomes 5, so the medium class is empty and each
        // segment is either short or long.
        const float longest = std::max(p.segment_length_high_mm, std::max(s, 0.0f));
        std::vector<Segment> longOnes, mediumOnes;
        for (const Segment& segment : segments) {
            const float length = SegmentCutLength(layer, segment.contour, segment.atoms);
            // A low limit of zero or less drops nothing. With limits 2 and 10, a cut length of 1.5
            // is dropped, 2 is medium and 10 is already long.
            if (s > 0.0f && length < s) {
                ++handedOn.droppedCount;
                handedOn.droppedLength += length;
                // The flag stays on the layer's atoms, which are part of the result, so the
                // dropped stretches can still be told apart after planning.
                for (const std::int32_t a : segment.atoms)
                    layer.contours[std::size_t(segment.contour)][std::size_t(a)].filteredShort =
                        true;
            } else if (length >= longest) {
                longOnes.push_back(segment);
            } else {
                mediumOnes.push_back(segment);
            }
        }
        sortLongestFirst(longOnes, layer);
        sortLongestFirst(mediumOnes, layer);
        // The kept list here runs long ones first, then medium ones, each longest first, rather
        // than in input order.
        handedOn.kept = longOnes;
        handedOn.kept.insert(handedOn.kept.end(), mediumOnes.begin(), mediumOnes.end());
        // Only the long segments shape the base path; the medium ones are worked into it
        // afterwards, which is why they are not passed here.
        poses = ConnectLayerSegments(layer, longOnes, planner, allowCrossContour);
        if (!mediumOnes.empty())
            poses = SpliceMediumSegments(std::move(poses), mediumOnes, layer, planner,
                                         allowCrossContour);
    } else {
        if constexpr (middle)
            FourAxisResearch::FilterShortMdsSegments(handedOn, layer, segments, planner);
        else
            FourAxisResearch::FilterShortMdsSegments(handedOn, layer, segments, planner);
        // A copy is sorted, so handedOn.kept stays in the filter's order for the counts recorded
        // below.
        std::vector<Segment> sorted = handedOn.kept;
        sortLongestFirst(sorted, layer);
        poses = ConnectLayerSegments(layer, sorted, planner, allowCrossContour);
    }
    result.tool_poses = std::move(poses);

    auto& stats = result.layer_stats[0];
    // Takes the segment count from before dropping, together with what was kept and dropped.
    FourAxisContours::detail::RecordSegmentCounts(stats, layer, unmachinable, segments.size(),
                                                  handedOn);
    // Reads the poses from the result, since the local vector has been moved from.
    AccumulatePoseStatistics(result.tool_poses.cbegin(), result.tool_poses.cend(), stats);
    result.total_seconds = FourAxisContours::SecondsSince(entry);
    FourAxis::Report(
        FourAxis::ReportStream::Output,
        fmt::format("Single-layer MDS combination complete: slice {}, {} tool poses in {:.3f} s\n",
                    layer.layer, result.tool_poses.size(), result.total_seconds));
    return result;
}

} // namespace

// Measures straight chords from start to end point, so chords of 1 and 2 give 3. An index listed
// twice counts twice, and an unknown contour gives 0.
float SegmentCutLength(const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                       const std::vector<std::int32_t>& atoms)
{
    float length = 0.0f;
    if (contour < 0 || std::size_t(contour) >= layer.contours.size())
        return length;
    const std::vector<FourAxisContours::ContourAtom>& contourAtoms =
        layer.contours[std::size_t(contour)];
    for (const std::int32_t a : atoms)
        if (a >= 0 && std::size_t(a) < contourAtoms.size())
            length += glm::length(contourAtoms[std::size_t(a)].endPoint -
                                  contourAtoms[std::size_t(a)].startPoint);
    return length;
}

// Overload resolution on the planner type selects the stage; the shared template does the work.
FourAxisContours::PlanningResult
ConnectMdsSegmentsAtHeight(const FourAxisContours::MiddlePlanner& planner,
                           const FourAxisContours::TriangleMesh& mesh, float height,
                           bool allowCrossContour)
{
    return connectAtHeight<FourAxisContours::PlanningResult, FourAxisContours::MdsSegment>(
        planner, mesh, height, allowCrossContour);
}

FourAxisContours::PlanningResult
ConnectMdsSegmentsAtHeight(const FourAxisContours::FinishPlanner& planner,
                           const FourAxisContours::TriangleMesh& mesh, float height,
                           bool allowCrossContour)
{
    return FourAxisResearch::connectAtHeight<FourAxisContours::PlanningResult,
                                             FourAxisContours::MdsSegment>(planner, mesh, height,
                                                                           allowCrossContour);
}

} // namespace FourAxisResearch
