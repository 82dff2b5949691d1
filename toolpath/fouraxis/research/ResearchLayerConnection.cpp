/*
 * Connects the cut segments of one layer into a single pose path by the strategy set in the
 * planner's parameters. The Figure 9 strategy is worked out here: both cutting directions of each
 * segment become nodes, planned transfers become edges, and a tour solver picks order and
 * directions. The path is then rebuilt in tour order and closed back to its first pose. The other
 * two strategies are passed to ConnectPath4dComponents. A failed tour, transfer or closing move
 * throws, so no partial path is returned.
 */
#include "toolpath/fouraxis/research/ResearchLayerConnection.h"

#include "toolpath/fouraxis/contours/CuttingDirection.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/EndpointTour.h"
#include "toolpath/fouraxis/research/Path4dConnector.h"
#include "toolpath/fouraxis/research/ResearchAngles.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace FourAxisResearch {
namespace {

// Both stages' transfers and connectors, so that the body finds the one of
// its planner.

const std::vector<FourAxisContours::MdsPose>& orientedPoses(const EndpointGraph& graph,
                                                            const TourStep& step)
{
    // The reference points into graph, so callers that change the poses take a copy.
    const OrientedPoses& both = graph.component_poses[std::size_t(step.Segment)];
    return step.Direction == 0 ? both.forward : both.reversed;
}

// Every unwrapped angle shifted so that the first pose continues from
// `previous` by the shortest turn; the wrapped angles stay.
void rebaseOn(std::vector<FourAxisContours::MdsPose>& poses, float previous)
{
    // One shift for the whole list keeps the turns within it. With previous at 725 degrees and a
    // first pose at 10, Rebase gives 730 and every pose moves by 720. The list must not be empty.
    const float shift = Rebase(previous, poses.front().angle) - poses.front().unwrappedAngle;
    for (FourAxisContours::MdsPose& pose : poses)
        pose.unwrappedAngle += shift;
}

template <typename Segment, typename StagePlanner>
std::vector<FourAxisContours::MdsPose> figure9Tour(const FourAxisContours::LayerAtoms& layer,
                                                   const std::vector<Segment>& segments,
                                                   const StagePlanner& planner)
{
    if (segments.empty())
        return {};
    // Transfers are tested against every atom of the layer, including those of the segments being
    // joined.
    const ObstacleList obstacles = FlattenLayerAtoms(layer);
    const std::size_t n = segments.size();
    EndpointGraph graph;
    graph.component_count = n;
    graph.component_poses.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Both directions are prepared up front; one whose pose list is empty gets no edges below
        // and so cannot be linked into a tour.
        CheckCuttingDirection(graph.component_poses[k].forward, layer, segments[k], false, planner,
                              true);
        CheckCuttingDirection(graph.component_poses[k].reversed, layer, segments[k], true, planner,
                              true);
    }
    const std::size_t nodes = 2 * n;
    // Node 2k is segment k forward and 2k + 1 the same segment reversed; edges are stored row by
    // row. With 3 segments, leaving segment 1 reversed (node 3) for segment 2 forward (node 4) is
    // entry 3 * 6 + 4 = 22.
    graph.edges.resize(nodes * nodes);
    for (std::size_t from = 0; from < nodes; ++from) {
        const std::vector<FourAxisContours::MdsPose>& leaving =
            orientedPoses(graph, TourStep{std::int32_t(from / 2), std::int32_t(from % 2)});
        if (leaving.empty())
            continue;
        for (std::size_t to = 0; to < nodes; ++to) {
            // A segment never follows itself, in either direction, unless it is the only one; then
            // these edges are the ones that can close its circuit.
            if (n > 1 && from / 2 == to / 2)
                continue;
            const std::vector<FourAxisContours::MdsPose>& entering =
                orientedPoses(graph, TourStep{std::int32_t(to / 2), std::int32_t(to % 2)});
            if (entering.empty())
                continue;
            PoseJoin join = PlanPoseTransfer(leaving.back(), entering.front(), obstacles, planner);
            if (join.ok)
                graph.edges[from * nodes + to] = std::move(join);
        }
    }

    // The exhaustive solver is used for up to 30 segments, the greedy one beyond that.
    const std::optional<std::vector<TourStep>> tour =
        n <= 30 ? SolveEndpointTspExhaustive(graph) : SolveEndpointTourGreedy(graph);
    if (!tour)
        throw std::runtime_error("Unable to solve the Figure 9 endpoint TSP in layer " +
                                 std::to_string(layer.layer));

    std::vector<FourAxisContours::MdsPose> path = orientedPoses(graph, tour->front());
    for (std::size_t k = 1; k < tour->size(); ++k) {
        std::vector<FourAxisContours::MdsPose> next = orientedPoses(graph, (*tour)[k]);
        // Rebasing has to come before planning, because the transfer ends on next.front(). The
        // join is planned anew instead of being taken from the graph, whose stored poses carry the
        // unwrapped angles from before the shift.
        rebaseOn(next, path.back().unwrappedAngle);
        const PoseJoin join = PlanPoseTransfer(path.back(), next.front(), obstacles, planner);
        if (!join.ok)
            throw std::runtime_error("Figure 9 transfer edge became invalid during reconstruction");
        path.insert(path.end(), join.poses.begin(), join.poses.end());
        path.insert(path.end(), next.begin(), next.end());
    }

    FourAxisContours::MdsPose closing = path.front();
    const FourAxisContours::MdsPose last = path.back();
    closing.unwrappedAngle = Rebase(last.unwrappedAngle, closing.angle);
    const glm::vec3 gap = closing.toolPoint - last.toolPoint;
    // If the path already ends on its first pose, within 1e-5 in distance and 1e-5 radians in
    // wrapped angle, no closing move is added. The unwrapped angles may still differ by whole
    // turns.
    if (glm::dot(gap, gap) <= 1e-10f && std::fabs(WrapPi(closing.angle - last.angle)) <= 1e-5f)
        return path;
    const PoseJoin join = PlanPoseTransfer(last, closing, obstacles, planner);
    if (!join.ok)
        throw std::runtime_error("Unable to close the Figure 9 layer circuit");
    path.insert(path.end(), join.poses.begin(), join.poses.end());
    // The join leaves out its end, so the closing pose is added here, marked as a transfer because
    // the move into it does not cut.
    closing.motion = kTransfer;
    path.push_back(closing);
    return path;
}

template <typename Segment, typename StagePlanner>
std::vector<FourAxisContours::MdsPose>
connectLayerSegments(const FourAxisContours::LayerAtoms& layer,
                     const std::vector<Segment>& segments, const StagePlanner& planner,
                     bool allowCrossContour)
{
    // allowCrossContour matters only to the Path4d strategy: the Figure 9 tour ignores it and the
    // PC strategy always passes true.
    const std::int32_t strategy = planner.Parameters().connection_strategy;
    switch (strategy) {
    case std::int32_t(ConnectionStrategy::Figure9EndpointTsp):
        return figure9Tour(layer, segments, planner);
    case std::int32_t(ConnectionStrategy::Path4dClosedContours):
        return ConnectPath4dComponents(layer, segments, planner, allowCrossContour);
    case std::int32_t(ConnectionStrategy::PcPath4dClosedContours):
        return ConnectPath4dComponents(layer, segments, planner, true);
    default:
        throw std::runtime_error("Unknown layer connection strategy");
    }
}

} // namespace

std::vector<FourAxisContours::MdsPose>
ConnectLayerSegments(const FourAxisContours::LayerAtoms& layer,
                     const std::vector<FourAxisContours::MdsSegment>& segments,
                     const FourAxisContours::MiddlePlanner& planner, bool allowCrossContour)
{
    return connectLayerSegments(layer, segments, planner, allowCrossContour);
}

std::vector<FourAxisContours::MdsPose>
ConnectLayerSegments(const FourAxisContours::LayerAtoms& layer,
                     const std::vector<FourAxisContours::MdsSegment>& segments,
                     const FourAxisContours::FinishPlanner& planner, bool allowCrossContour)
{
    return FourAxisResearch::connectLayerSegments(layer, segments, planner, allowCrossContour);
}

} // namespace FourAxisResearch
