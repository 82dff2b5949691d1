/*
 * Chains the per-layer finishing circuits behind the poses already planned, with a lifted transfer
 * before each one. Each circuit is first shifted in unwrapped angle to continue from the last
 * pose, then a transfer to its first pose is planned; if that fails, the reversed circuit gets one
 * more try. The position passed in and out must name the layer of the last pose, because the
 * obstacles near the start of the transfer come from it.
 */
#include "toolpath/fouraxis/roughing/FinishingCircuitJoin.h"

#include "toolpath/fouraxis/roughing/LoopTransfers.h"
#include "toolpath/fouraxis/roughing/PoseContact.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <stdexcept>
#include <string>

namespace CoarsePath4d {

namespace {

// Every unwrapped angle moved by one amount so that the first continues
// from last by the shortest turn.
void followPose(std::vector<ToolPose>& circuit, const ToolPose& last)
{
    // In degrees: if the last unwrapped angle is 730 (wrapped 10) and the circuit starts at 350,
    // the shortest turn is -20, so the first pose lands on 710 and the others move by the same
    // amount. The circuit must not be empty.
    const float a = Path4d::WrapAngle(last.UnwrappedAngle);
    const float w = Path4d::SignedTurn(circuit.front().Angle - a);
    const float shift = last.UnwrappedAngle + w - circuit.front().UnwrappedAngle;
    for (ToolPose& pose : circuit)
        pose.UnwrappedAngle += shift;
}

// Needs at least one pose in the result. Contact obstacles are gathered separately for the two
// ends, each from its own layer.
Path4d::TransferPlan transferInto(const RoughingPlanningResult& result,
                                  const RoughingPlannerParameters& p,
                                  const CircuitJoinInputs& inputs, std::size_t from, std::size_t to,
                                  const ToolPose& target)
{
    const ToolPose& last = result.Poses.back();
    const Path4d::LoopToolParameters tool(p);
    const auto nearLast = Path4d::ContactObstacles(result.Layers[from], last, tool);
    const auto nearTarget = Path4d::ContactObstacles(result.Layers[to], target, tool);
    return Path4d::PlanLiftedTransfer(last, target, nearLast, nearTarget, *inputs.AllSegments,
                                      inputs.LargestAtomRadius, tool, inputs.Tree,
                                      Path4d::PlannerVariant::Roughing);
}

} // namespace

std::vector<ToolPose> ReversedCircuit(const std::vector<ToolPose>& circuit)
{
    const std::size_t n = circuit.size();
    std::vector<ToolPose> reversed(circuit.rbegin(), circuit.rend());
    if (n == 0)
        return reversed;
    // Motion and connection describe the move that arrives at a pose, so reversing shifts them by
    // one. With 4 poses, reversed[1] is old pose 2 and takes the values of old pose 3, which
    // described the move between those two.
    for (std::size_t k = 1; k < n; ++k) {
        reversed[k].Motion = circuit[n - k].Motion;
        reversed[k].EndpointConnection = circuit[n - k].EndpointConnection;
    }
    // The first pose no longer has a predecessor in the circuit. Its unwrapped angle restarts at
    // its plain angle and the rest are rebuilt by shortest turns, so the caller has to align the
    // circuit with the last pose again.
    reversed[0].Motion = PoseMotion::Transfer;
    reversed[0].EndpointConnection = 0;
    reversed[0].UnwrappedAngle = reversed[0].Angle;
    for (std::size_t k = 1; k < n; ++k)
        reversed[k].UnwrappedAngle = reversed[k - 1].UnwrappedAngle +
                                     Path4d::SignedTurn(reversed[k].Angle - reversed[k - 1].Angle);
    return reversed;
}

void AppendFinishingCircuits(RoughingPlanningResult& result,
                             const RoughingPlannerParameters& parameters,
                             const std::vector<std::vector<ToolPose>>& circuits,
                             const CircuitJoinInputs& inputs, std::size_t& layerPosition)
{
    for (std::size_t j = 0; j < circuits.size(); ++j) {
        if (circuits[j].empty())
            continue;
        // With nothing before it, the first circuit needs neither a transfer nor an angle shift.
        if (result.Poses.empty()) {
            result.Poses.insert(result.Poses.end(), circuits[j].begin(), circuits[j].end());
            layerPosition = j;
            continue;
        }
        std::vector<ToolPose> circuit = circuits[j];
        followPose(circuit, result.Poses.back());
        Path4d::TransferPlan transfer =
            transferInto(result, parameters, inputs, layerPosition, j, circuit.front());
        if (!transfer.Succeeded) {
            // Reverses the stored circuit, not the shifted copy. The start pose is now a different
            // one, so both the shift and the transfer are computed anew.
            circuit = ReversedCircuit(circuits[j]);
            followPose(circuit, result.Poses.back());
            transfer = transferInto(result, parameters, inputs, layerPosition, j, circuit.front());
            if (!transfer.Succeeded)
                throw std::runtime_error(
                    "Unable to generate a collision-free transfer between slice " +
                    std::to_string(result.Layers[layerPosition].Slice) + " and slice " +
                    std::to_string(result.Layers[j].Slice));
        }
        // The transfer goes in ahead of its circuit, leaving the circuit's last pose at the back,
        // where the next transfer starts. layerPosition has to move along with it.
        result.Poses.insert(result.Poses.end(), transfer.Poses.begin(), transfer.Poses.end());
        result.Poses.insert(result.Poses.end(), circuit.begin(), circuit.end());
        layerPosition = j;
    }
}

} // namespace CoarsePath4d
