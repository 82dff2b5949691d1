#pragma once
// The medium segments of a single research layer spliced into its
// connected pose list: a run of link poses whose swept band covers a
// segment is cut open, and the segment is entered from the pose before the
// run and left to the run's last pose, the cheapest of the nearest eight
// such runs winning. Segments that find no run are connected among
// themselves and appended through a lifted transfer. One body serves both
// stages.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"
#include "toolpath/fouraxis/research/PoseTransfers.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace FourAxisResearch {

// A run of link poses a segment lies across: the pose before it, its last
// pose, and the distance from the run's mouth to the segment's middle pose.
struct GapCandidate
{
    std::uint64_t before = 0;
    std::uint64_t last = 0;
    float distance = 0.0f;
};

// Inside or on the quadrilateral Q1 Q2 Q3 Q4 (either winding), within 1e-5.
bool PointInQuad(glm::vec2 q1, glm::vec2 q2, glm::vec2 q3, glm::vec2 q4, glm::vec2 p);

// The usable runs of `poses` over which the segment (the atoms of
// `contour`, its poses `segmentPoses`) lies, in pose-list order.
std::vector<GapCandidate>
MediumGapCandidates(const std::vector<FourAxisContours::MdsPose>& poses,
                    const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                    const std::vector<std::int32_t>& atoms,
                    const std::vector<FourAxisContours::MdsPose>& segmentPoses, float toolLength);

// The join's poses appended; a direct join's as link cuts.
void AppendJoinPoses(std::vector<FourAxisContours::MdsPose>& poses, const PoseJoin& join);

// `poses` with every medium segment placed in a run or appended. Throws
// std::runtime_error "Unable to safely join medium MDS fallback component
// in layer <slice>" when the leftovers cannot be reached.
std::vector<FourAxisContours::MdsPose>
SpliceMediumSegments(std::vector<FourAxisContours::MdsPose> poses,
                     const std::vector<FourAxisContours::MdsSegment>& medium,
                     const FourAxisContours::LayerAtoms& layer,
                     const FourAxisContours::MiddlePlanner& planner, bool allowCrossContour);

// A link for the "pc" strategy, else a transfer that is lifted when its
// straight line would cross the layer's contours.
PoseJoin MediumSegmentJoin(const FourAxisContours::MdsPose& from,
                           const FourAxisContours::MdsPose& to,
                           const FourAxisContours::LayerAtoms& layer, const ObstacleList& atoms,
                           const FourAxisContours::MiddlePlanner& planner);

std::vector<FourAxisContours::MdsPose>
SpliceMediumSegments(std::vector<FourAxisContours::MdsPose> poses,
                     const std::vector<FourAxisContours::MdsSegment>& medium,
                     const FourAxisContours::LayerAtoms& layer,
                     const FourAxisContours::FinishPlanner& planner, bool allowCrossContour);
PoseJoin MediumSegmentJoin(const FourAxisContours::MdsPose& from,
                           const FourAxisContours::MdsPose& to,
                           const FourAxisContours::LayerAtoms& layer, const ObstacleList& atoms,
                           const FourAxisContours::FinishPlanner& planner);

} // namespace FourAxisResearch
