#pragma once
// The closed-contour connection of a research layer: segment ends are
// paired, every pair gets one tool direction at both ends (on one contour
// the same, across contours less than 90 degrees apart), each segment a
// smooth direction sequence meeting them, the pairs are walked into chains
// linked by short moves, and the chains are joined by lifted transfers.
// The "pc" strategy pairs neighbours along each contour and the nearest
// free ends across contours, and cuts its links without a clearance test;
// the other pairs by cost and keeps only links the cutter passes cleanly.
// One body serves both stages.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"
#include "toolpath/fouraxis/research/EndpointPairing.h"
#include "toolpath/fouraxis/research/EndpointTour.h"

#include <cstdint>
#include <vector>

namespace FourAxisResearch {

// The layer's poses for strategies 1 and 2 (the planner's
// connection_strategy; any other value takes strategy 1's rules). Throws
// std::runtime_error "Path4d connector received an empty path segment",
// "Unable to choose Path4d connector directions", "Unable to satisfy
// Path4d endpoint direction constraints", "Unable to safely transfer
// between intra-contour toolpath components in layer <slice>" and "Unable
// to connect Path4d components safely in layer <slice>"; the pose
// builder's errors pass through.
std::vector<FourAxisContours::MdsPose>
ConnectPath4dComponents(const FourAxisContours::LayerAtoms& layer,
                        const std::vector<FourAxisContours::MdsSegment>& segments,
                        const FourAxisContours::MiddlePlanner& planner, bool allowCrossContour);

// The connector's stages, for its callers and tests.

// The two ends of every segment from its forward poses' atoms and arcs;
// segment i gives ends 2i and 2i + 1. The segments' atoms must lie in the
// layer (the pose builder checks them first).
std::vector<ComponentEndpoint>
BuildComponentEndpoints(const FourAxisContours::LayerAtoms& layer,
                        const std::vector<FourAxisContours::MdsSegment>& segments);

// Per endpoint the other segments' ends nearest it along its contour, one
// backwards and one forwards.
std::vector<std::vector<std::int32_t>>
ContourNeighbours(const std::vector<ComponentEndpoint>& endpoints);

// Strategy 2's pairing: consecutive segments along each contour (sorted by
// first atom) whose meeting ends share a direction, then each free end with
// the nearest free end on another contour looking the same half-way.
// `contourCount` is the layer's. The partner of every end, -1 when free.
std::vector<std::int32_t> PairAlongContours(const std::vector<ComponentEndpoint>& endpoints,
                                            std::size_t contourCount);

// The direction index fixed at each paired end (-1 at free ends). Throws
// "Unable to choose Path4d connector directions".
std::vector<std::int32_t> ChooseEndDirections(const std::vector<ComponentEndpoint>& endpoints,
                                              const std::vector<std::int32_t>& partner);

// One segment's directions, one per arc, turning least and staying near
// the forward poses' angles, fixed at the start (s) and end (t) when those
// are 0..71 (-1: free). Rewrites `forward` and returns both orientations.
// Throws "Unable to satisfy Path4d endpoint direction constraints".
OrientedPoses ChooseSegmentDirections(const std::vector<FourAxisContours::DirectionArc>& arcs,
                                      std::vector<FourAxisContours::MdsPose> forward,
                                      std::int32_t s, std::int32_t t);

// Unwrapped angles shifted so that the list continues from `previous` by
// the shortest turn; the wrapped angles stay.
void RebaseOnto(std::vector<FourAxisContours::MdsPose>& poses, float previous);

// The walks over the pairs: one chain per walk, in walk order.
std::vector<std::vector<FourAxisContours::MdsPose>>
WalkPoseChains(const std::vector<ComponentEndpoint>& endpoints,
               const std::vector<std::int32_t>& partner, const std::vector<OrientedPoses>& poses,
               const ObstacleList& obstacles, const FourAxisContours::MiddlePlanner& planner);

// The chains in one cut: in walk order, or, with searchOrder, the cheapest
// order found from every start. Throws the two transfer messages above.
std::vector<FourAxisContours::MdsPose>
JoinPoseChains(const FourAxisContours::LayerAtoms& layer,
               const std::vector<std::vector<FourAxisContours::MdsPose>>& chains,
               const ObstacleList& obstacles, bool searchOrder,
               const FourAxisContours::MiddlePlanner& planner);

std::vector<FourAxisContours::MdsPose>
ConnectPath4dComponents(const FourAxisContours::LayerAtoms& layer,
                        const std::vector<FourAxisContours::MdsSegment>& segments,
                        const FourAxisContours::FinishPlanner& planner, bool allowCrossContour);

std::vector<std::vector<FourAxisContours::MdsPose>>
WalkPoseChains(const std::vector<ComponentEndpoint>& endpoints,
               const std::vector<std::int32_t>& partner, const std::vector<OrientedPoses>& poses,
               const ObstacleList& obstacles, const FourAxisContours::FinishPlanner& planner);

std::vector<FourAxisContours::MdsPose>
JoinPoseChains(const FourAxisContours::LayerAtoms& layer,
               const std::vector<std::vector<FourAxisContours::MdsPose>>& chains,
               const ObstacleList& obstacles, bool searchOrder,
               const FourAxisContours::FinishPlanner& planner);

} // namespace FourAxisResearch
