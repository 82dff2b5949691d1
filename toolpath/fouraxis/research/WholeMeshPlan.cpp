// The whole-mesh research plan of both contour planners: the mesh in its
// planning frame, sliced; every slice's segments filtered, split at unsafe
// sweeps, connected and repaired, slices in parallel; then the slices
// joined by transfers in slice order.

#include "toolpath/fouraxis/research/WholeMeshPlan.h"

#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/CuttingDirection.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/research/ContinuousCutCheck.h"
#include "toolpath/fouraxis/research/Path4dConnector.h"
#include "toolpath/fouraxis/research/PoseTransfers.h"
#include "toolpath/fouraxis/research/ResearchLayerPlan.h"
#include "toolpath/fouraxis/research/UnsafeMotionRepair.h"

#include <fmt/format.h>

#include <stdexcept>

namespace FourAxisResearch {
namespace {

// Atoms [first, last] of the segment; a part of a whole-loop segment no
// longer runs round the loop.
template <typename Segment>
Segment pieceOf(const Segment& segment, std::size_t first, std::size_t last)
{
    // A range covering the whole segment returns it unchanged, so an unsplit loop keeps its
    // closed_loop flag.
    if (first == 0 && last + 1 == segment.atoms.size())
        return segment;
    Segment piece = segment;
    // Both bounds are inclusive, hence the + 1: first 3 and last 5 give three atoms. Arcs are cut
    // by the same range to stay paired with the atoms; the remaining fields are copied from the
    // whole segment.
    piece.atoms.assign(segment.atoms.begin() + std::ptrdiff_t(first),
                       segment.atoms.begin() + std::ptrdiff_t(last + 1));
    piece.arcs.assign(segment.arcs.begin() + std::ptrdiff_t(first),
                      segment.arcs.begin() + std::ptrdiff_t(last + 1));
    piece.closed_loop = false;
    return piece;
}

// Cuts each segment wherever the sweep between two neighbouring atoms fails the check. The pieces
// keep the input order, and each atom ends up in exactly one piece, so nothing is dropped here.
template <typename Segment, typename StagePlanner>
std::vector<Segment> splitUnsafeSweeps(const FourAxisContours::LayerAtoms& layer,
                                       const std::vector<Segment>& segments,
                                       const StagePlanner& planner)
{
    std::vector<Segment> pieces;
    for (const Segment& segment : segments) {
        const std::size_t count = segment.atoms.size();
        // With fewer than two atoms there is no sweep to test, and for an empty segment count - 1
        // below would wrap around.
        if (count < 2) {
            pieces.push_back(segment);
            continue;
        }
        std::vector<FourAxisContours::MdsPose> poses;
        // Fills one pose per atom; the loop below pairs poses[k] with atoms[k].
        CheckCuttingDirection(poses, layer, segment, false, planner, false);
        // Guards that pairing: another pose count would match poses with the wrong atoms or read
        // past the end.
        if (poses.size() != count)
            throw std::runtime_error("Unexpected MDS pose count during sweep splitting");
        std::size_t first = 0;
        // For six atoms with a failing sweep between 2 and 3, this pushes atoms 0 to 2 and sets
        // first to 3; the push after the loop adds 3 to 5. If each sweep fails, each atom becomes
        // its own piece.
        for (std::size_t k = 1; k < count; ++k)
            if (!IsContinuousCutSafe(poses[k - 1], poses[k], layer, segment.contour,
                                     segment.atoms[k - 1], segment.atoms[k], planner)) {
                pieces.push_back(pieceOf(segment, first, k - 1));
                first = k;
            }
        // Closes the last open piece. When no sweep failed, first is still 0 and the whole segment
        // goes through.
        pieces.push_back(pieceOf(segment, first, count - 1));
    }
    return pieces;
}

// Strings the slice chains into one path, with a lifted transfer before each chain but the first.
// chains[l] must belong to layers[l], as both are read by the same index.
template <typename StagePlanner>
std::vector<FourAxisContours::MdsPose>
joinSliceChains(const std::vector<FourAxisContours::LayerAtoms>& layers,
                const std::vector<std::vector<FourAxisContours::MdsPose>>& chains,
                const StagePlanner& planner)
{
    // Collects the atoms of all layers, including those without a chain, because a transfer
    // between slices can pass material of other slices.
    ObstacleList all;
    for (const FourAxisContours::LayerAtoms& layer : layers) {
        const ObstacleList atoms = FlattenLayerAtoms(layer);
        all.insert(all.end(), atoms.begin(), atoms.end());
    }
    std::vector<FourAxisContours::MdsPose> path;
    std::size_t previous = 0;
    for (std::size_t l = 0; l < chains.size(); ++l) {
        // An empty chain leaves `previous` alone. If slices 0 and 2 have poses and slice 1 has
        // none, the transfer runs from 0 to 2 and takes its retract obstacles from slice 0.
        if (chains[l].empty())
            continue;
        // The first chain found is taken as it is, with nothing before it to join or rebase to.
        if (path.empty()) {
            path = chains[l];
            previous = l;
            continue;
        }
        const FourAxisContours::MdsPose last = path.back();
        // Depends only on the end of the path so far, so both attempts below share it.
        const ObstacleList retract = ObstacleAtomsNearPose(layers[previous], last, planner);
        std::vector<FourAxisContours::MdsPose> chain = chains[l];
        // Rebasing comes before planning because the transfer ends at the chain's front pose, and
        // its unwrapped angle has to follow on from the last one.
        RebaseOnto(chain, last.unwrappedAngle);
        PoseJoin join = PlanLiftedTransfer(last, chain.front(), retract,
                                           ObstacleAtomsNearPose(layers[l], chain.front(), planner),
                                           all, planner);
        // The second attempt enters the slice from its other end. It starts again from the stored
        // chain, not the rebased copy, and looks up the approach obstacles anew because the front
        // pose is now a different one.
        if (!join.ok) {
            chain = ReversePoses(chains[l]);
            RebaseOnto(chain, last.unwrappedAngle);
            join = PlanLiftedTransfer(last, chain.front(), retract,
                                      ObstacleAtomsNearPose(layers[l], chain.front(), planner), all,
                                      planner);
            if (!join.ok)
                throw std::runtime_error(
                    fmt::format("Unable to generate a collision-free transfer between slice {} "
                                "and slice {}",
                                layers[previous].layer, layers[l].layer));
        }
        // Reached only with a valid join, so the transfer and the chain are appended together, and
        // the chain is the one, forward or reversed, that the transfer was planned for.
        path.insert(path.end(), join.poses.begin(), join.poses.end());
        path.insert(path.end(), chain.begin(), chain.end());
        previous = l;
    }
    return path;
}

// Plans each slice through the callback, then joins the chains once all are there.
// PlanResearchLayers also fills the result's layers, which the join reads.
template <typename Result, typename Segment, typename StagePlanner>
Result planWholeMesh(const StagePlanner& planner, const FourAxisContours::TriangleMesh& mesh)
{
    const FourAxisContours::SteadyClock::time_point entry = FourAxisContours::SteadyClock::now();
    Result result;
    // The callback runs for slices in parallel, so it works on its own arguments and locals and
    // only reads the planner it captures. Anything added here that writes to captured state would
    // need synchronising.
    const std::vector<std::vector<FourAxisContours::MdsPose>> chains =
        PlanResearchLayers<Result, Segment>(
            result, planner, mesh, "Slicing mesh...\n", "completed",
            [&](const FourAxisContours::LayerAtoms& layer, const std::vector<Segment>& kept) {
                // Splitting comes before connecting, so the connector orders pieces that already
                // end where a sweep failed.
                const std::vector<Segment> pieces = splitUnsafeSweeps(layer, kept, planner);
                std::vector<FourAxisContours::MdsPose> chain =
                    ConnectStageSegments(layer, pieces, planner);
                // Below two poses there is no motion to check. Turning poses goes first because it
                // can keep a motion as a cut, while the replacement gives up that cut for a
                // transfer.
                if (chain.size() >= 2) {
                    ReorientUnsafeMotions(chain, layer, planner);
                    chain = ReplaceUnsafeMotions(chain, layer, planner);
                }
                // The statistics count the pieces, not the kept segments.
                return ResearchLayerPoses{std::move(chain), pieces.size()};
            });

    // The join is sequential: each transfer starts from the end of the path built so far, and
    // whether a chain is reversed affects the next one.
    result.tool_poses = joinSliceChains(result.layers, chains, planner);
    result.total_seconds = FourAxisContours::SecondsSince(entry);
    return result;
}

} // namespace

// Exposes the splitting step on its own for the middle stage; the whole-mesh plan calls the
// template directly.
std::vector<FourAxisContours::MdsSegment>
SplitUnsafeSweeps(const FourAxisContours::LayerAtoms& layer,
                  const std::vector<FourAxisContours::MdsSegment>& segments,
                  const FourAxisContours::MiddlePlanner& planner)
{
    return splitUnsafeSweeps(layer, segments, planner);
}

std::vector<FourAxisContours::MdsPose>
JoinSliceChains(const std::vector<FourAxisContours::LayerAtoms>& layers,
                const std::vector<std::vector<FourAxisContours::MdsPose>>& chains,
                const FourAxisContours::MiddlePlanner& planner)
{
    return joinSliceChains(layers, chains, planner);
}

std::vector<FourAxisContours::MdsSegment>
SplitUnsafeSweeps(const FourAxisContours::LayerAtoms& layer,
                  const std::vector<FourAxisContours::MdsSegment>& segments,
                  const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::splitUnsafeSweeps(layer, segments, planner);
}

// Throws std::runtime_error naming both slices when neither end of a chain can be reached.
std::vector<FourAxisContours::MdsPose>
JoinSliceChains(const std::vector<FourAxisContours::LayerAtoms>& layers,
                const std::vector<std::vector<FourAxisContours::MdsPose>>& chains,
                const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::joinSliceChains(layers, chains, planner);
}

// An exception from the join leaves the caller without a partial result, since the result is a
// local returned only at the end.
FourAxisContours::PlanningResult Plan(const FourAxisContours::MiddlePlanner& planner,
                                      const FourAxisContours::TriangleMesh& mesh)
{
    return planWholeMesh<FourAxisContours::PlanningResult, FourAxisContours::MdsSegment>(planner,
                                                                                         mesh);
}

FourAxisContours::PlanningResult Plan(const FourAxisContours::FinishPlanner& planner,
                                      const FourAxisContours::TriangleMesh& mesh)
{
    return FourAxisResearch::planWholeMesh<FourAxisContours::PlanningResult,
                                           FourAxisContours::MdsSegment>(planner, mesh);
}

} // namespace FourAxisResearch
