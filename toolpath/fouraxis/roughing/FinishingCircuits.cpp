/*
 * Builds one closed finishing circuit per layer, the layers in parallel. A layer's pieces get
 * their reach, are grouped into segments, split at unsafe sweeps and connected by the configured
 * strategy; the resulting circuit is repaired, closed and counted. The order matters, since a
 * stage reads what the earlier ones left and the counters must see the closed circuit. A layer
 * writes its two result slots after that work, so one that throws before then leaves them as they
 * were.
 */
#include "toolpath/fouraxis/roughing/FinishingCircuits.h"

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/roughing/CoarseMdsSegments.h"
#include "toolpath/fouraxis/roughing/FinishingMoves.h"
#include "toolpath/fouraxis/roughing/LayerConnectionStrategies.h"
#include "toolpath/fouraxis/roughing/LoopTransfers.h"
#include "toolpath/fouraxis/roughing/PoseContact.h"
#include "toolpath/fouraxis/roughing/ReachIntervals.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace CoarsePath4d {

namespace {

float squaredGap(const ToolPose& a, const ToolPose& b)
{
    const glm::vec3 d = a.ToolPosition - b.ToolPosition;
    return glm::dot(d, d);
}

std::runtime_error sliceFailure(const char* text, const RoughingLayer& layer)
{
    return std::runtime_error(text + std::to_string(layer.Slice));
}

} // namespace

void CloseCircuit(std::vector<ToolPose>& circuit, const RoughingLayer& layer,
                  const RoughingPlannerParameters& p, ClosedEndRule closedEnd)
{
    if (circuit.empty())
        return;
    std::size_t r = 0;
    // A circuit that starts with an approach gets a cutting copy of its first pose, and r marks
    // that copy as the pose to close on. Transfer, Cut, Cut becomes Transfer, Cut, Cut, Cut with r
    // = 1; a circuit that starts with a Cut keeps r = 0.
    if (circuit.front().Motion != PoseMotion::Cut) {
        ToolPose cut = circuit.front();
        cut.Motion = PoseMotion::Cut;
        cut.EndpointConnection = 0;
        circuit.insert(circuit.begin() + 1, cut);
        r = 1;
    }
    const ToolPose last = circuit.back();
    ToolPose closing = circuit[r];
    closing.Motion = PoseMotion::Cut;
    closing.EndpointConnection = 1;
    // Carries the rotary angle on from the last pose by the shortest turn instead of jumping back
    // to the start's value: from 6.2 rad to a start at 0.1 rad the closing pose gets about 6.383.
    closing.UnwrappedAngle =
        last.UnwrappedAngle +
        Path4d::SignedTurn(closing.Angle - Path4d::WrapAngle(last.UnwrappedAngle));

    // The turn is taken from the wrapped difference, so a circuit that has gone once round the
    // axis still counts as standing at its start.
    if (squaredGap(closing, last) <= 1e-12f &&
        std::fabs(Path4d::SignedTurn(closing.Angle - last.Angle)) <= 1e-5f) {
        if (closedEnd == ClosedEndRule::TakeClosingPose) {
            circuit.back() = closing;
        } else {
            // Copied field by field, since assigning the whole pose would also replace the angles
            // and the endpoint flag.
            ToolPose& end = circuit.back();
            end.Slice = closing.Slice;
            end.OffsetLevel = closing.OffsetLevel;
            end.Motion = PoseMotion::Cut;
            end.Kind = closing.Kind;
            end.ContactPoint = closing.ContactPoint;
            end.ToolPosition = closing.ToolPosition;
            end.ToolDirection.x = closing.ToolDirection.x;
            end.ToolDirection.y = closing.ToolDirection.y;
        }
    } else {
        const Path4d::LoopToolParameters tool(p);
        const auto nearLast = Path4d::ContactObstacles(layer, last, tool);
        const auto nearClosing = Path4d::ContactObstacles(layer, closing, tool);
        std::vector<const AtomicSegment*> common;
        // The direct link is tested against the pieces listed for both ends; the lifted transfer
        // below gets both lists and the whole layer.
        for (const AtomicSegment* s : nearLast)
            if (std::find(nearClosing.begin(), nearClosing.end(), s) != nearClosing.end())
                common.push_back(s);
        const SegmentTransition direct = PlanSegmentTransition(last, closing, common, p);
        // A valid transition can also be a lifted one, so its motion is checked too; lifting is
        // left to PlanLiftedTransfer.
        if (direct.Valid && direct.Motion == PoseMotion::Transfer &&
            DirectLinkClear(last, closing, common, p)) {
            for (ToolPose pose : direct.Poses) {
                pose.Motion = PoseMotion::Cut;
                pose.EndpointConnection = 1;
                circuit.push_back(pose);
            }
        } else {
            const Path4d::TransferPlan lifted =
                Path4d::PlanLiftedTransfer(last, closing, nearLast, nearClosing, LayerPieces(layer),
                                           -1.0f, tool, nullptr, Path4d::PlannerVariant::Roughing);
            if (!lifted.Succeeded)
                throw sliceFailure("Unable to close milling path in slice ", layer);
            circuit.insert(circuit.end(), lifted.Poses.begin(), lifted.Poses.end());
        }
        circuit.push_back(closing);
    }
    if (squaredGap(circuit.back(), circuit[r]) > 1e-12f)
        throw sliceFailure("Layer milling path did not close in slice ", layer);
}

// Adds to row, so its counters have to come in at zero. A move counts as travel when either of its
// ends is not a Cut. Cut, Retract, Retract, Transfer, Cut gives one transfer, one retract and the
// length of four moves; an opening Transfer, Cut adds length but no transfer.
void CountCircuitMoves(const std::vector<ToolPose>& q, FourAxisContours::LayerStatistics& row)
{
    bool open = false;
    glm::vec3 leaving(0.0f);
    for (std::size_t k = 1; k < q.size(); ++k) {
        const PoseMotion a = q[k - 1].Motion;
        const PoseMotion b = q[k].Motion;
        if (b != PoseMotion::Cut && a == PoseMotion::Cut) {
            ++row.transfers;
            leaving = q[k - 1].ToolDirection;
            open = true;
        }
        if (b == PoseMotion::Retract && a != PoseMotion::Retract)
            ++row.retracts;
        if (a == PoseMotion::Cut && b == PoseMotion::Cut)
            continue;
        row.transfer_length_mm += glm::length(q[k].ToolPosition - q[k - 1].ToolPosition);
        row.rotary_travel_rad += std::fabs(q[k].UnwrappedAngle - q[k - 1].UnwrappedAngle);
        if (b == PoseMotion::Cut && a != PoseMotion::Cut) {
            // A negative dot product means the tool returns to the cut turned by more than 90
            // degrees from where it left. The first approach has no earlier cut to compare with,
            // so open is still false there.
            if (open && glm::dot(leaving, q[k].ToolDirection) < 0.0f)
                ++row.side_switches;
            open = false;
        }
    }
}

void PlanFinishingLayer(std::size_t i, RoughingPlanningResult& result,
                        const RoughingPlannerParameters& p,
                        std::vector<std::vector<ToolPose>>& circuits, ClosedEndRule closedEnd)
{
    const auto start = FourAxisContours::SteadyClock::now();
    RoughingLayer& layer = result.Layers[i];
    // Has to run first, because later direction choices, such as those in RepairUnsafeMotions,
    // read the reach intervals stored on the pieces.
    ComputeReachIntervals(layer, p);
    const MdsSegmentList mds = BuildMdsSegments(layer);
    const std::vector<FourAxisContours::MdsSegment> segments =
        SplitUnsafeSweeps(layer, mds.Segments, p);

    std::vector<ToolPose> circuit;
    switch (p.ConnectionStrategy) {
    case LayerConnectionStrategy::Path4dClosedContours:
        circuit = ConnectClosedContours(layer, segments, p);
        break;
    case LayerConnectionStrategy::Figure9EndpointTsp:
        circuit = ConnectFigure9Tour(layer, segments, p);
        break;
    default:
        throw std::runtime_error("Unknown layer connection strategy");
    }
    // A single pose has no move to repair, and RepairUnsafeMotions reads the front of its input,
    // so an empty circuit must not reach it.
    if (circuit.size() >= 2)
        circuit = RepairUnsafeMotions(circuit, layer, p);
    // Closing comes after the repair, which may turn the first or last pose the link has to join.
    CloseCircuit(circuit, layer, p, closedEnd);

    FourAxisContours::LayerStatistics row;
    row.layer = layer.Slice;
    row.contours = layer.Contours.size();
    for (const auto& contour : layer.Contours)
        row.atomic_segments += contour.size();
    row.unmachinable = mds.Unmachinable;
    row.path_segments = segments.size();
    CountCircuitMoves(circuit, row);
    row.layer_seconds = FourAxisContours::SecondsSince(start);
    result.LayerStatistics[i] = row;
    circuits[i] = std::move(circuit);

    FourAxis::Report(FourAxis::ReportStream::Output,
                     fmt::format("Layer {}/{} (slice {}) completed in {:.3f} s\n", i + 1,
                                 result.Layers.size(), layer.Slice, row.layer_seconds));
}

void PlanFinishingLayers(RoughingPlanningResult& result, const RoughingPlannerParameters& p,
                         std::vector<std::vector<ToolPose>>& circuits, ClosedEndRule closedEnd)
{
    // The lowest failing layer's error is kept whatever the schedule, and
    // no failure flag is shared without synchronisation.
    FourAxis::ParallelForLowestError(std::int64_t(result.Layers.size()), 1, [&](std::int64_t k) {
        PlanFinishingLayer(std::size_t(k), result, p, circuits, closedEnd);
    });
}

} // namespace CoarsePath4d
