/*
 * Repairs cutting motions of one slice's pose chain that fail the pair check against the layer's
 * atoms, in two passes meant to run in this order. The first turns single poses in place, keeping
 * the number of poses and their positions, and leaves what it can't fix. The second builds a new
 * chain, testing each motion against the last pose already written and putting a lifted transfer
 * where the check still fails. Both passes share the test of which motions count, and a failed
 * transfer in the second ends in an exception.
 */
#include "toolpath/fouraxis/research/UnsafeMotionRepair.h"

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/ContinuousCutCheck.h"
#include "toolpath/fouraxis/research/PoseTransfers.h"
#include "toolpath/fouraxis/research/ResearchAngles.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace FourAxisResearch {
namespace {

// Radians per direction index, five degrees. Index 18 gives 18 × 0.08726647, about 1.5708, a
// quarter turn. It has to match the spacing of the indices that OrderedReachableDirections
// returns.
constexpr float kRepairDirectionStep = 0.08726647f;

// A motion is judged by the pose it arrives at: a cut with its flag clear. A flagged cut or any
// other motion passes through both passes unchecked.
bool tested(const FourAxisContours::MdsPose& pose)
{
    return pose.motion == kCut && !pose.flag;
}

// Changes only the unwrapped angle, recomputed relative to the other pose; angle, direction and
// position stay.
FourAxisContours::MdsPose rebasedOn(FourAxisContours::MdsPose pose,
                                    const FourAxisContours::MdsPose& on)
{
    pose.unwrappedAngle = Rebase(on.unwrappedAngle, pose.angle);
    return pose;
}

// Keeps the position and sets angle and tool direction together so they agree. The direction lies
// in the XY plane: index 0 gives (1, 0, 0), index 18 about (0, 1, 0).
FourAxisContours::MdsPose reoriented(const FourAxisContours::MdsPose& pose, std::int32_t direction,
                                     const FourAxisContours::MdsPose& before)
{
    FourAxisContours::MdsPose out = pose;
    out.angle = float(direction) * kRepairDirectionStep;
    out.toolDirection = {std::cos(out.angle), std::sin(out.angle), 0.0f};
    return rebasedOn(out, before);
}

// Carries a changed unwrapped angle forward: each cut is rebased on its already rebased
// predecessor, up to the first pose that isn't a cut. Flagged cuts are included. m must be at
// least 1, since the pose before it is read.
void rebaseCutsFrom(std::vector<FourAxisContours::MdsPose>& chain, std::size_t m)
{
    for (; m < chain.size() && chain[m].motion == kCut; ++m)
        chain[m] = rebasedOn(chain[m], chain[m - 1]);
}

// Pose `at` turned to the first direction of its nearest atom, nearest
// `preferred` first, for which the motions from `at - 1` and on to
// `at + 1` are both safe; false when none is.
template <typename StagePlanner>
bool turnPose(std::vector<FourAxisContours::MdsPose>& chain, std::size_t at, float preferred,
              const FourAxisContours::LayerAtoms& layer, const StagePlanner& planner)
{
    // Needs a pose on both sides of `at`; the two calls below ensure this by their bounds tests.
    std::int32_t contour = -1, atom = -1;
    if (!NearestAtom(layer, chain[at], contour, atom))
        return false;
    const FourAxisContours::ContourAtom& nearest =
        layer.contours[std::size_t(contour)][std::size_t(atom)];
    for (const std::int32_t j : OrderedReachableDirections(nearest.arcs, preferred)) {
        // Candidates are built on a copy, so a failed search leaves the chain as it was.
        const FourAxisContours::MdsPose q = reoriented(chain[at], j, chain[at - 1]);
        // The following pose is rebased on the candidate for this test because accepting the
        // candidate rebases it in the chain too.
        if (!IsPosePairCutSafe(chain[at - 1], q, layer, planner) ||
            !IsPosePairCutSafe(q, rebasedOn(chain[at + 1], q), layer, planner))
            continue;
        chain[at] = q;
        rebaseCutsFrom(chain, at + 1);
        return true;
    }
    return false;
}

template <typename StagePlanner>
void reorientUnsafeMotions(std::vector<FourAxisContours::MdsPose>& chain,
                           const FourAxisContours::LayerAtoms& layer, const StagePlanner& planner)
{
    // The count stays valid throughout, as this pass neither inserts nor removes poses.
    const std::size_t n = chain.size();
    if (n < 2)
        return;
    std::size_t attempts = 0;
    for (std::size_t k = 1; k < n;) {
        if (!tested(chain[k]) || IsPosePairCutSafe(chain[k - 1], chain[k], layer, planner)) {
            ++k;
            continue;
        }
        // A successful turn moves the scan back, so the scan alone has no guaranteed end; this cap
        // gives it one. A chain of 10 poses gets 40 attempts, and motions still failing then are
        // left to the replacement pass.
        if (attempts == 4 * n)
            return;
        // The first and last poses are never turned: the first route needs a cut after pose k, the
        // second needs k - 1 to be at least 1. The chain therefore keeps its end orientations.
        bool repaired = false;
        // Turn pose k, keeping the pose before it fixed.
        if (k + 1 < n && chain[k + 1].motion == kCut)
            repaired = turnPose(chain, k, chain[k - 1].angle, layer, planner);
        // Else turn pose k - 1, keeping pose k fixed.
        if (!repaired && k >= 2 && chain[k - 1].motion == kCut)
            repaired = turnPose(chain, k - 1, chain[k].angle, layer, planner);
        ++attempts;
        // After a repair at k = 5 the scan resumes at 4, as neighbouring motions have changed; at
        // k = 1 it stays at 1. Without a repair it moves on to 6.
        k = repaired ? (k > 1 ? k - 1 : 1) : k + 1;
    }
}

template <typename StagePlanner>
std::vector<FourAxisContours::MdsPose>
replaceUnsafeMotions(const std::vector<FourAxisContours::MdsPose>& chain,
                     const FourAxisContours::LayerAtoms& layer, const StagePlanner& planner)
{
    if (chain.size() < 2)
        return chain;
    // Flattened once, since the layer does not change while the transfers are planned.
    const ObstacleList all = FlattenLayerAtoms(layer);
    std::vector<FourAxisContours::MdsPose> out{chain.front()};
    for (std::size_t k = 1; k < chain.size(); ++k) {
        const FourAxisContours::MdsPose& pose = chain[k];
        // The comparison uses the last pose written, which after a replacement is the arrival of
        // that transfer.
        if (!tested(pose) || IsPosePairCutSafe(out.back(), pose, layer, planner)) {
            out.push_back(pose);
            continue;
        }
        const FourAxisContours::MdsPose from = out.back();
        const PoseJoin join =
            PlanLiftedTransfer(from, pose, ObstacleAtomsNearPose(layer, from, planner),
                               ObstacleAtomsNearPose(layer, pose, planner), all, planner);
        if (!join.ok)
            throw std::runtime_error(
                "Unable to replace an unsafe continuous cutting motion in slice " +
                std::to_string(layer.layer));
        out.insert(out.end(), join.poses.begin(), join.poses.end());
        // The arrival keeps the cut's position and angles but is no longer a cut. For cuts A, B, C
        // with A to B failing, the output is A, the lifted poses, B as a transfer, and then B to C
        // is tested as usual.
        FourAxisContours::MdsPose arrival = pose;
        arrival.motion = kTransfer;
        arrival.flag = false;
        out.push_back(arrival);
    }
    return out;
}

} // namespace

void ReorientUnsafeMotions(std::vector<FourAxisContours::MdsPose>& chain,
                           const FourAxisContours::LayerAtoms& layer,
                           const FourAxisContours::MiddlePlanner& planner)
{
    reorientUnsafeMotions(chain, layer, planner);
}

std::vector<FourAxisContours::MdsPose>
ReplaceUnsafeMotions(const std::vector<FourAxisContours::MdsPose>& chain,
                     const FourAxisContours::LayerAtoms& layer,
                     const FourAxisContours::MiddlePlanner& planner)
{
    return replaceUnsafeMotions(chain, layer, planner);
}

void ReorientUnsafeMotions(std::vector<FourAxisContours::MdsPose>& chain,
                           const FourAxisContours::LayerAtoms& layer,
                           const FourAxisContours::FinishPlanner& planner)
{
    FourAxisResearch::reorientUnsafeMotions(chain, layer, planner);
}

std::vector<FourAxisContours::MdsPose>
ReplaceUnsafeMotions(const std::vector<FourAxisContours::MdsPose>& chain,
                     const FourAxisContours::LayerAtoms& layer,
                     const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::replaceUnsafeMotions(chain, layer, planner);
}

} // namespace FourAxisResearch
