/*
 * Joins the segments of one layer into a single pose list in two ways. The contour-order walk
 * sorts the segments, enters the next one from its nearer end and links it directly or by a lifted
 * transfer. The tour builds poses for both directions of the segments, prices the moves between
 * their ends in an EndpointGraph, lets a search choose a closed tour, and plans the chosen moves
 * again along the growing path. Both ways shift the next segment's unwrapped angles to follow the
 * path before its link is planned.
 */
#include "toolpath/fouraxis/roughing/LayerConnectionStrategies.h"

#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/roughing/LoopTransfers.h"
#include "toolpath/fouraxis/roughing/PoseContact.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/SegmentPoses.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>

namespace CoarsePath4d {

namespace {

// The graph's transition costs, as the searches read them.
EndpointCosts edgeCosts(const EndpointGraph& graph)
{
    EndpointCosts costs;
    costs.SegmentCount = graph.SegmentCount;
    costs.Costs.reserve(graph.Edges.size());
    // Entries keep their positions, so a pair without a transition reaches the search as nullopt,
    // not as a high price that it might still accept.
    for (const auto& edge : graph.Edges)
        costs.Costs.push_back(edge ? std::optional<float>(edge->Cost) : std::nullopt);
    return costs;
}

std::int32_t uniformStart(std::int32_t n)
{
    // The generator is made anew on each call, so the same n gives the same start again. The
    // bounds are inclusive, so n must be at least 1.
    std::mt19937 generator(0);
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(generator);
}

// The transition and then the pose list, the first pose continued.
void appendLinked(std::vector<ToolPose>& path, const SegmentTransition& transition,
                  std::vector<ToolPose> poses, PoseMotion motion, std::uint8_t endpoint)
{
    for (ToolPose pose : transition.Poses) {
        pose.Motion = PoseMotion::Cut;
        pose.EndpointConnection = 1;
        path.push_back(pose);
    }
    // The list must not be empty here; the caller drops segments without poses before it links.
    poses.front().Motion = motion;
    poses.front().EndpointConnection = endpoint;
    path.insert(path.end(), poses.begin(), poses.end());
}

// The tour's join from one segment end to the next: the layer's transfer
// at the retract distance, or, with `roundTheAxis`, where that finds none,
// the lifted transfer the loops close with (higher lifts, then round the
// rotary axis). Two ends whose tool directions differ by about a half turn,
// as where a coarse spacing splits a loop into two sweeps at a corner, have
// only the latter: both lifted ends stand off the same corner and the move
// between them crosses the part.
SegmentTransition tourTransition(const ToolPose& from, const ToolPose& to,
                                 const RoughingLayer& layer,
                                 const std::vector<const AtomicSegment*>& pieces,
                                 const RoughingPlannerParameters& p, bool roundTheAxis)
{
    SegmentTransition edge = PlanSegmentTransition(from, to, pieces, p);
    // An invalid edge is handed back as it is. planTourEdges then leaves its entry empty, which
    // marks the pair for the second pass.
    if (edge.Valid || !roundTheAxis)
        return edge;
    const Path4d::LoopToolParameters tool(p);
    // The lifted plan interpolates UnwrappedAngle from start to target, so a target left whole
    // turns away would make the axis travel those turns for real.
    const ToolPose target = ContinuedFrom(to, from);
    Path4d::TransferPlan lifted =
        Path4d::PlanLiftedTransfer(from, target, Path4d::ContactObstacles(layer, from, tool),
                                   Path4d::ContactObstacles(layer, target, tool), pieces, -1.0f,
                                   tool, nullptr, Path4d::PlannerVariant::Roughing);
    if (!lifted.Succeeded)
        return edge;
    edge.Poses = std::move(lifted.Poses);
    edge.Motion = PoseMotion::Retract;
    // The length counts tool travel alone, so a turn of the rotary axis in place adds nothing to
    // the price.
    edge.Cost = lifted.Length;
    edge.Valid = true;
    return edge;
}

// Fills the graph's edges between segment ends; with `roundTheAxis` only
// those still missing.
void planTourEdges(EndpointGraph& graph, const RoughingLayer& layer,
                   const std::vector<const AtomicSegment*>& pieces,
                   const RoughingPlannerParameters& p, bool roundTheAxis)
{
    const std::size_t n = std::size_t(graph.SegmentCount);
    const std::size_t nodes = 2 * n;
    // On the second pass the size is unchanged, so resize leaves the edges already found in place.
    graph.Edges.resize(nodes * nodes);
    for (std::size_t a = 0; a < nodes; ++a) {
        if (graph.SegmentPoses[a].empty())
            continue;
        for (std::size_t b = 0; b < nodes; ++b) {
            // Nodes 2i and 2i + 1 are the two directions of segment i, so equal halves mean the
            // same segment: nodes 4 and 5 both belong to segment 2. A lone segment is let through,
            // because its tour has to close on itself.
            if (graph.SegmentPoses[b].empty() || (n > 1 && a / 2 == b / 2) ||
                graph.Edges[a * nodes + b])
                continue;
            SegmentTransition edge =
                tourTransition(graph.SegmentPoses[a].back(), graph.SegmentPoses[b].front(), layer,
                               pieces, p, roundTheAxis);
            if (edge.Valid)
                graph.Edges[a * nodes + b] = std::move(edge);
        }
    }
}

} // namespace

const std::optional<SegmentTransition>& EndpointGraph::Edge(const TourNode& from,
                                                            const TourNode& to) const
{
    // Row-major index with 2n columns: for 3 segments, the move from node 4 to node 1 is entry 4 *
    // 6 + 1 = 25. The reference points into Edges, so it lasts until that table is changed.
    return Edges[NodeNumber(from) * 2 * std::size_t(SegmentCount) + NodeNumber(to)];
}

void ShiftToFollow(std::vector<ToolPose>& poses, const ToolPose& last)
{
    if (poses.empty())
        return;
    // In degrees: with last unwrapped to 370 and a first pose at 5, the wrapped difference is -5,
    // so the list starts at 365 and moves by 360. One shift for the whole list keeps the turns
    // inside it as they were.
    const float start =
        last.UnwrappedAngle +
        Path4d::SignedTurn(poses.front().Angle - Path4d::WrapAngle(last.UnwrappedAngle));
    const float shift = start - poses.front().UnwrappedAngle;
    for (ToolPose& pose : poses)
        pose.UnwrappedAngle += shift;
}

std::optional<EndpointTour> SolveEndpointTspExhaustive(const EndpointGraph& graph,
                                                       std::uint64_t maxExpansions)
{
    return SearchEndpointTourExhaustive(edgeCosts(graph), maxExpansions, &uniformStart);
}

std::optional<EndpointTour> SolveEndpointTspGreedy(const EndpointGraph& graph)
{
    return SearchEndpointTourGreedy(edgeCosts(graph), &uniformStart);
}

std::optional<EndpointTour> SolveEndpointTour(const EndpointGraph& graph)
{
    return graph.SegmentCount <= 30 ? SolveEndpointTspExhaustive(graph)
                                    : SolveEndpointTspGreedy(graph);
}

std::vector<std::size_t>
ClosedContourOrder(const std::vector<FourAxisContours::MdsSegment>& segments)
{
    std::vector<std::size_t> order(segments.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const FourAxisContours::MdsSegment& x = segments[a];
        const FourAxisContours::MdsSegment& y = segments[b];
        // Segments with (contour, first piece) of (1, 4), (0, 9) and (0, 2) give the order 2, 1,
        // 0. The comparison reads atoms.front(), so a segment must hold at least one piece.
        if (x.contour != y.contour)
            return x.contour < y.contour;
        return x.atoms.front() < y.atoms.front();
    });
    return order;
}

std::vector<ToolPose>
ConnectClosedContours(const RoughingLayer& layer,
                      const std::vector<FourAxisContours::MdsSegment>& segments,
                      const RoughingPlannerParameters& p)
{
    const std::vector<const AtomicSegment*> pieces = LayerPieces(layer);
    const std::vector<std::size_t> order = ClosedContourOrder(segments);
    std::vector<std::vector<ToolPose>> forward, backward;
    for (const FourAxisContours::MdsSegment& segment : segments) {
        forward.push_back(BuildSegmentPoses(layer, segment, 0, p, false));
        backward.push_back(BuildSegmentPoses(layer, segment, 1, p, false));
    }

    const Path4d::LoopToolParameters tool(p);
    std::vector<ToolPose> path;
    for (const std::size_t s : order) {
        const auto& f = forward[s];
        const auto& r = backward[s];
        bool reverse = false;
        // The first segment with poses runs forward, as there is no position yet to measure from.
        // Equal distances keep the forward direction too.
        if (!path.empty() && !f.empty() && !r.empty()) {
            const glm::vec3& at = path.back().ToolPosition;
            reverse =
                glm::length(r.front().ToolPosition - at) < glm::length(f.front().ToolPosition - at);
        }
        std::vector<ToolPose> next = reverse ? r : f;
        if (next.empty())
            continue;
        if (path.empty()) {
            next.front().Motion = PoseMotion::Transfer;
            next.front().EndpointConnection = 0;
            path = std::move(next);
            continue;
        }
        const ToolPose last = path.back();
        // This has to precede the planning below: the lifted plan interpolates unwrapped angles,
        // and the link must end on the angles that next is stored with.
        ShiftToFollow(next, last);
        const SegmentTransition direct = PlanSegmentTransition(last, next.front(), pieces, p);
        // A valid transition is not enough to stay down at cutting level. It must also be a
        // Transfer and pass DirectLinkClear; otherwise the tool lifts.
        if (direct.Valid && direct.Motion == PoseMotion::Transfer &&
            DirectLinkClear(last, next.front(), pieces, p)) {
            appendLinked(path, direct, std::move(next), PoseMotion::Cut, 1);
            continue;
        }
        // The radius of -1 makes the planner derive its swing radius from the layer's pieces.
        // Without a tree, the crossing is sampled against those pieces one by one.
        const Path4d::TransferPlan lifted = Path4d::PlanLiftedTransfer(
            last, next.front(), Path4d::ContactObstacles(layer, last, tool),
            Path4d::ContactObstacles(layer, next.front(), tool), pieces, -1.0f, tool, nullptr,
            Path4d::PlannerVariant::Roughing);
        if (!lifted.Succeeded) {
            FourAxis::Report(FourAxis::ReportStream::Error,
                             "Skipping finishing layer " + std::to_string(layer.Slice) +
                                 ": sequential components cannot be connected safely.\n");
            // One failed link drops the whole layer, including the segments already joined, so the
            // caller never gets a partial path.
            return {};
        }
        // The lifted poses stop short of the target, so adding next after them does not repeat its
        // first pose.
        path.insert(path.end(), lifted.Poses.begin(), lifted.Poses.end());
        next.front().Motion = PoseMotion::Transfer;
        next.front().EndpointConnection = 0;
        path.insert(path.end(), next.begin(), next.end());
    }
    return path;
}

std::vector<ToolPose> ConnectFigure9Tour(const RoughingLayer& layer,
                                         const std::vector<FourAxisContours::MdsSegment>& segments,
                                         const RoughingPlannerParameters& p)
{
    const std::int32_t n = std::int32_t(segments.size());
    if (n == 0)
        return {};
    const std::vector<const AtomicSegment*> pieces = LayerPieces(layer);
    EndpointGraph graph;
    graph.SegmentCount = n;
    // The push order gives segment i in direction d the index 2i + d. planTourEdges counts on it
    // when it halves a node number to find the segment.
    for (const FourAxisContours::MdsSegment& segment : segments)
        for (int d = 0; d < 2; ++d)
            graph.SegmentPoses.push_back(BuildSegmentPoses(layer, segment, d, p, true));
    // The transfers round the axis are asked for only when the tour needs
    // them: a layer the short transfers tour keeps its tour.
    bool roundTheAxis = false;
    planTourEdges(graph, layer, pieces, p, roundTheAxis);
    std::optional<EndpointTour> tour = SolveEndpointTour(graph);
    if (!tour) {
        roundTheAxis = true;
        planTourEdges(graph, layer, pieces, p, roundTheAxis);
        tour = SolveEndpointTour(graph);
    }
    if (!tour)
        throw std::runtime_error("Unable to solve the Figure 9 endpoint TSP in layer " +
                                 std::to_string(layer.Slice));

    std::vector<ToolPose> path = graph.SegmentPoses[NodeNumber(tour->Nodes.front())];
    for (std::size_t k = 1; k < tour->Nodes.size(); ++k) {
        std::vector<ToolPose> next = graph.SegmentPoses[NodeNumber(tour->Nodes[k])];
        ShiftToFollow(next, path.back());
        // The graph's edges were planned between unshifted poses. Planning again from the real end
        // of the path gives link poses whose unwrapped angles run on from it, under the same
        // roundTheAxis setting as the edges that the tour was chosen from.
        const SegmentTransition edge =
            tourTransition(path.back(), next.front(), layer, pieces, p, roundTheAxis);
        if (!edge.Valid)
            throw std::runtime_error("Figure 9 transfer edge became invalid during reconstruction");
        path.insert(path.end(), edge.Poses.begin(), edge.Poses.end());
        path.insert(path.end(), next.begin(), next.end());
    }

    std::vector<ToolPose> closing{path.front()};
    // The copy of the first pose is shifted as well, so the closing move takes the shorter turn
    // and does not unwind what the axis has gathered over the layer.
    ShiftToFollow(closing, path.back());
    const ToolPose& last = path.back();
    const glm::vec3 gap = last.ToolPosition - closing.front().ToolPosition;
    // The squared limit 1e-10 is a distance of 1e-5. The wrapped angles are compared, so a path
    // that ends whole turns away from its start still counts as closed and gets no extra pose.
    if (glm::dot(gap, gap) <= 1e-10f &&
        std::fabs(Path4d::SignedTurn(closing.front().Angle - last.Angle)) <= 1e-5f)
        return path;
    const SegmentTransition edge =
        tourTransition(last, closing.front(), layer, pieces, p, roundTheAxis);
    if (!edge.Valid)
        throw std::runtime_error("Unable to close the Figure 9 layer circuit");
    path.insert(path.end(), edge.Poses.begin(), edge.Poses.end());
    closing.front().Motion = PoseMotion::Transfer;
    // The circuit ends on a repeat of its first position, whose unwrapped angle may differ from
    // that of path.front() by whole turns.
    path.push_back(closing.front());
    return path;
}

} // namespace CoarsePath4d
