/*
 * Works medium segments into an already connected pose list by replacing stretches of flagged
 * poses. For each segment MediumGapCandidates finds the stretches it lies across, tryCandidate
 * prices an entry and an exit join for the nearest ones, and splice rewrites the list with the
 * cheapest. Passes repeat while at least one segment was placed, because every splice changes the
 * stretches on offer. What is left over is connected on its own and appended behind a lifted
 * transfer. The public overloads for the two planner types forward to shared templates.
 */
#include "toolpath/fouraxis/research/MediumFallbackJoin.h"

#include "toolpath/fouraxis/contours/CuttingDirection.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/EndpointPairing.h"
#include "toolpath/fouraxis/research/ResearchAngles.h"
#include "toolpath/fouraxis/research/ResearchLayerConnection.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace FourAxisResearch {
namespace {

// Positive when w lies counter-clockwise of u, zero when they are parallel; PointInQuad relies on
// the sign alone.
float cross2(glm::vec2 u, glm::vec2 w)
{
    return u.x * w.y - u.y * w.x;
}

// The signed shortest turn from an unwrapped angle to a wrapped one.
float turnTo(float from, float a)
{
    return WrapPi(a - Wrap0(from));
}

// A tool direction whose XY part is shorter than about 1e-5 cannot be normalised, so the caller
// names the substitute: the zero vector for no offset at all, or a unit axis where a real edge is
// needed.
glm::vec2 planeDirection(const FourAxisContours::MdsPose& pose, glm::vec2 fallback)
{
    const glm::vec2 d(pose.toolDirection.x, pose.toolDirection.y);
    const float squared = glm::dot(d, d);
    return squared <= 1e-10f ? fallback : d / std::sqrt(squared);
}

glm::vec2 xy(const glm::vec3& v)
{
    return {v.x, v.y};
}

// Boxes that merely touch count as overlapping, so the quick rejection does not drop a piece that
// only grazes the quadrilateral.
bool boxesOverlap(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax)
{
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y;
}

bool crossesPiece(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d)
{
    return SegmentsCross2d(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
}

// The best splice found so far for one segment. An infinite cost means that no run was accepted;
// otherwise the poses after `before` up to and including `last` are to be replaced, `last` by
// `reentry`.
struct Insertion
{
    std::uint64_t before = 0, last = 0;
    float cost = std::numeric_limits<float>::infinity();
    PoseJoin in, out;
    std::vector<FourAxisContours::MdsPose> segment;
    FourAxisContours::MdsPose reentry;
};

template <typename StagePlanner>
PoseJoin mediumSegmentJoin(const FourAxisContours::MdsPose& from,
                           const FourAxisContours::MdsPose& to,
                           const FourAxisContours::LayerAtoms& layer, const ObstacleList& atoms,
                           const StagePlanner& planner)
{
    const auto& p = planner.Parameters();
    // This strategy links by a cut and reports success without consulting the obstacle atoms. The
    // length is the straight distance between tool points, not the sum over the intermediate
    // poses.
    if (p.connection_strategy == std::int32_t(ConnectionStrategy::PcPath4dClosedContours)) {
        FourAxisContours::MdsPose target = to;
        // The target must continue the unwrapped angle of `from`. From 6.2 to a wrapped 0.1 the
        // turn is about +0.183, giving 6.383 rather than a swing of 6.1 backwards.
        target.unwrappedAngle = from.unwrappedAngle + turnTo(from.unwrappedAngle, to.angle);
        PoseJoin join;
        AppendTransitionPoses(join.poses, from, target, kCut, false, p.atomic_spacing_mm, planner);
        join.kind = kDirectJoin;
        join.length_mm = glm::length(target.toolPoint - from.toolPoint);
        join.ok = true;
        return join;
    }
    PoseJoin join = PlanPoseTransfer(from, to, atoms, planner);
    // Failed joins and joins of another kind go back as they are; only a direct join still has to
    // pass the contour test below.
    if (!join.ok || join.kind != kDirectJoin)
        return join;
    // The tested line runs between the contact points moved half a tip radius along each tool
    // direction, so that it does not start and end on the contact points themselves.
    const float h = 0.5f * p.tool_tip_radius_mm;
    const glm::vec2 a = xy(from.contactPoint) + h * planeDirection(from, glm::vec2(0.0f));
    const glm::vec2 b = xy(to.contactPoint) + h * planeDirection(to, glm::vec2(0.0f));
    // One crossed atom is enough to replace the direct join by a lifted one. That may fail in its
    // turn, so callers have to look at `ok`.
    for (const std::vector<FourAxisContours::ContourAtom>& contour : layer.contours)
        for (const FourAxisContours::ContourAtom& atom : contour)
            if (crossesPiece(a, b, xy(atom.startPoint), xy(atom.endPoint)))
                return PlanLiftedTransfer(from, to, ObstacleAtomsNearPose(layer, from, planner),
                                          ObstacleAtomsNearPose(layer, to, planner), atoms,
                                          planner);
    return join;
}

template <typename StagePlanner>
void tryCandidate(const GapCandidate& gap, const std::vector<FourAxisContours::MdsPose>& poses,
                  const std::vector<FourAxisContours::MdsPose>& segmentPoses,
                  const FourAxisContours::LayerAtoms& layer, const ObstacleList& atoms,
                  const StagePlanner& planner, Insertion& best)
{
    const FourAxisContours::MdsPose& before = poses[gap.before];
    const FourAxisContours::MdsPose& last = poses[gap.last];
    std::vector<FourAxisContours::MdsPose> shifted = segmentPoses;
    // One shift for the whole segment puts its first pose on the shortest turn from `before` and
    // leaves the turns inside it alone. With `before` at 12.5 and a front angle of 0.2 in both
    // forms, the front lands on 12.766, a shift of two full turns.
    const float shift = before.unwrappedAngle +
                        turnTo(before.unwrappedAngle, segmentPoses.front().angle) -
                        segmentPoses.front().unwrappedAngle;
    for (FourAxisContours::MdsPose& pose : shifted)
        pose.unwrappedAngle += shift;
    PoseJoin in = MediumSegmentJoin(before, shifted.front(), layer, atoms, planner);
    if (!in.ok)
        return;
    PoseJoin out = MediumSegmentJoin(shifted.back(), last, layer, atoms, planner);
    if (!out.ok)
        return;
    // The cost adds the distance of the run to both join lengths. A tie keeps the earlier and
    // therefore nearer run, and the negated comparison also turns away a cost that is not a
    // number.
    const float cost = (gap.distance + in.length_mm) + out.length_mm;
    if (!(cost < best.cost))
        return;
    // The re-entry angle has to follow the pose that really precedes it: the last one of the exit
    // join, or the segment's end when that join has no poses.
    const float t =
        out.poses.empty() ? shifted.back().unwrappedAngle : out.poses.back().unwrappedAngle;
    best.before = gap.before;
    best.last = gap.last;
    best.cost = cost;
    best.reentry = last;
    best.reentry.unwrappedAngle = t + turnTo(t, last.angle);
    // Flagged only behind a direct join, so that the pose closes the new run of link poses and a
    // later segment can use that run.
    best.reentry.flag = out.kind == kDirectJoin;
    best.in = std::move(in);
    best.out = std::move(out);
    best.segment = std::move(shifted);
}

// With before 4 and last 7 in a list of ten, poses 0 to 4 stay, then come the entry join, the
// segment, the exit join and the re-entry pose in place of pose 7, and finally poses 8 and 9.
std::vector<FourAxisContours::MdsPose> splice(const std::vector<FourAxisContours::MdsPose>& poses,
                                              const Insertion& best)
{
    std::vector<FourAxisContours::MdsPose> out(poses.begin(),
                                               poses.begin() + std::ptrdiff_t(best.before + 1));
    AppendJoinPoses(out, best.in);
    // Clearing the flag keeps the segment's own cuts from being taken for a run of link poses when
    // the list is searched again.
    for (FourAxisContours::MdsPose pose : best.segment) {
        pose.motion = kCut;
        pose.flag = false;
        out.push_back(pose);
    }
    AppendJoinPoses(out, best.out);
    out.push_back(best.reentry);
    out.insert(out.end(), poses.begin() + std::ptrdiff_t(best.last + 1), poses.end());
    return out;
}

template <typename Segment, typename StagePlanner>
std::vector<FourAxisContours::MdsPose>
spliceMediumSegments(std::vector<FourAxisContours::MdsPose> poses,
                     const std::vector<Segment>& medium, const FourAxisContours::LayerAtoms& layer,
                     const StagePlanner& planner, bool allowCrossContour)
{
    const ObstacleList atoms = FlattenLayerAtoms(layer);
    const float toolLength = planner.Parameters().tool_length_mm;
    std::vector<Segment> queue = medium;
    // Each further pass needs at least one placement in the one before, and a placement shortens
    // the queue, so the loop ends. A segment refused now may fit later into a run that another
    // splice has created.
    while (!queue.empty()) {
        std::vector<Segment> next;
        bool placed = false;
        for (const Segment& segment : queue) {
            // A run needs a pose before it as well as its own, and a one-atom segment has no
            // length to enter and leave, so both cases wait for the fallback below.
            if (poses.size() < 2 || segment.atoms.size() < 2) {
                next.push_back(segment);
                continue;
            }
            std::vector<FourAxisContours::MdsPose> segmentPoses;
            CheckCuttingDirection(segmentPoses, layer, segment, false, planner, false);
            if (segmentPoses.size() < 2) {
                next.push_back(segment);
                continue;
            }
            // Searched anew for every segment because the indices in a GapCandidate hold only
            // until the next splice.
            std::vector<GapCandidate> gaps = MediumGapCandidates(
                poses, layer, segment.contour, segment.atoms, segmentPoses, toolLength);
            // The stable sort keeps pose-list order among equally distant runs, so the same input
            // tries the same eight.
            std::stable_sort(gaps.begin(), gaps.end(),
                             [](const GapCandidate& a, const GapCandidate& b) {
                                 return a.distance < b.distance;
                             });
            if (gaps.size() > 8)
                gaps.resize(8);
            Insertion best;
            for (const GapCandidate& gap : gaps)
                tryCandidate(gap, poses, segmentPoses, layer, atoms, planner, best);
            if (std::isfinite(best.cost)) {
                poses = splice(poses, best);
                placed = true;
            } else {
                next.push_back(segment);
            }
        }
        queue = std::move(next);
        if (!placed)
            break;
    }
    if (queue.empty())
        return poses;
    std::vector<FourAxisContours::MdsPose> chain =
        ConnectLayerSegments(layer, queue, planner, allowCrossContour);
    if (poses.empty())
        return chain;
    if (chain.empty())
        return poses;
    // The leftovers are appended in the direction they were connected; only the move from the
    // list's last pose to their first one is planned here.
    const PoseJoin join = PlanLiftedTransfer(
        poses.back(), chain.front(), ObstacleAtomsNearPose(layer, poses.back(), planner),
        ObstacleAtomsNearPose(layer, chain.front(), planner), atoms, planner);
    if (!join.ok)
        throw std::runtime_error("Unable to safely join medium MDS fallback component in layer " +
                                 std::to_string(layer.layer));
    poses.insert(poses.end(), join.poses.begin(), join.poses.end());
    // The first appended pose is reached by the transfer, so it must not keep a cut label from the
    // chain it used to begin.
    chain.front().motion = kTransfer;
    chain.front().flag = false;
    poses.insert(poses.end(), chain.begin(), chain.end());
    return poses;
}

} // namespace

bool PointInQuad(glm::vec2 q1, glm::vec2 q2, glm::vec2 q3, glm::vec2 q4, glm::vec2 p)
{
    constexpr float eps = 1e-5f;
    const auto inside = [&](float c1, float c2, float c3) {
        const bool anyNegative = c1 < -eps || c2 < -eps || c3 < -eps;
        const bool anyPositive = c1 > eps || c2 > eps || c3 > eps;
        return !anyNegative || !anyPositive;
    };
    if (inside(cross2(q2 - q1, p - q1), cross2(q4 - q2, p - q2), cross2(q1 - q4, p - q4)))
        return true;
    return inside(cross2(q3 - q2, p - q2), cross2(q4 - q3, p - q3), cross2(q2 - q4, p - q4));
}

std::vector<GapCandidate>
MediumGapCandidates(const std::vector<FourAxisContours::MdsPose>& poses,
                    const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                    const std::vector<std::int32_t>& atoms,
                    const std::vector<FourAxisContours::MdsPose>& segmentPoses, float toolLength)
{
    std::vector<GapCandidate> gaps;
    if (segmentPoses.empty() || contour < 0 || std::size_t(contour) >= layer.contours.size())
        return gaps;
    const std::vector<FourAxisContours::ContourAtom>& contourAtoms =
        layer.contours[std::size_t(contour)];
    const auto valid = [&](std::int32_t a) {
        return a >= 0 && std::size_t(a) < contourAtoms.size();
    };
    const glm::vec2 middle = xy(segmentPoses[segmentPoses.size() / 2].toolPoint);
    for (std::size_t i = 0; i < poses.size();) {
        if (!poses[i].flag) {
            ++i;
            continue;
        }
        // Runs are taken at full length. Flags 0 0 1 1 1 0 give first 2 and j 4, hence before 1
        // and last 4. The index moves past the run before any test can skip it.
        std::size_t j = i;
        while (j + 1 < poses.size() && poses[j + 1].flag)
            ++j;
        const std::size_t first = i;
        i = j + 1;
        // A run that opens the list has no pose to enter the segment from.
        if (first == 0)
            continue;
        const FourAxisContours::MdsPose& u = poses[first - 1];
        const FourAxisContours::MdsPose& v = poses[j];
        if (u.layer != v.layer || u.motion == kRetract || v.motion == kRetract)
            continue;
        // The corners are the two tool points and the points one tool length along each tool
        // direction, so the quadrilateral stands for the band the tool covers between u and v.
        const glm::vec2 q1 = xy(u.toolPoint);
        const glm::vec2 q2 = q1 + toolLength * planeDirection(u, glm::vec2(1.0f, 0.0f));
        const glm::vec2 q4 = xy(v.toolPoint);
        const glm::vec2 q3 = q4 + toolLength * planeDirection(v, glm::vec2(1.0f, 0.0f));
        const glm::vec2 boxMin = glm::min(glm::min(q1, q2), glm::min(q3, q4));
        const glm::vec2 boxMax = glm::max(glm::max(q1, q2), glm::max(q3, q4));
        bool candidate = false;
        for (std::size_t k = 0; k < atoms.size() && !candidate; ++k) {
            if (!valid(atoms[k]))
                continue;
            const glm::vec2 p = xy(contourAtoms[std::size_t(atoms[k])].toolPoint);
            if (PointInQuad(q1, q2, q3, q4, p)) {
                candidate = true;
                break;
            }
            if (k + 1 >= atoms.size() || !valid(atoms[k + 1]))
                continue;
            const glm::vec2 n = xy(contourAtoms[std::size_t(atoms[k + 1])].toolPoint);
            if (!boxesOverlap(glm::min(p, n), glm::max(p, n), boxMin, boxMax))
                continue;
            // A piece between two atoms can pass through the band with both ends outside it, which
            // only the tests against the four edges notice.
            candidate = PointInQuad(q1, q2, q3, q4, n) || crossesPiece(p, n, q1, q2) ||
                        crossesPiece(p, n, q2, q3) || crossesPiece(p, n, q3, q4) ||
                        crossesPiece(p, n, q4, q1);
        }
        // The distance runs from the midpoint of the two tool points to the segment's middle pose,
        // index 2 of five.
        if (candidate)
            gaps.push_back({first - 1, j, glm::length(0.5f * (q1 + q4) - middle)});
    }
    return gaps;
}

void AppendJoinPoses(std::vector<FourAxisContours::MdsPose>& poses, const PoseJoin& join)
{
    for (FourAxisContours::MdsPose pose : join.poses) {
        if (join.kind == kDirectJoin) {
            pose.motion = kCut;
            pose.flag = true;
        } else {
            // Poses of any other join keep their motion but lose the flag, so lifted moves are not
            // offered as runs to splice into.
            pose.flag = false;
        }
        poses.push_back(pose);
    }
}

std::vector<FourAxisContours::MdsPose>
SpliceMediumSegments(std::vector<FourAxisContours::MdsPose> poses,
                     const std::vector<FourAxisContours::MdsSegment>& medium,
                     const FourAxisContours::LayerAtoms& layer,
                     const FourAxisContours::MiddlePlanner& planner, bool allowCrossContour)
{
    return spliceMediumSegments(std::move(poses), medium, layer, planner, allowCrossContour);
}

PoseJoin MediumSegmentJoin(const FourAxisContours::MdsPose& from,
                           const FourAxisContours::MdsPose& to,
                           const FourAxisContours::LayerAtoms& layer, const ObstacleList& atoms,
                           const FourAxisContours::MiddlePlanner& planner)
{
    return mediumSegmentJoin(from, to, layer, atoms, planner);
}

std::vector<FourAxisContours::MdsPose>
SpliceMediumSegments(std::vector<FourAxisContours::MdsPose> poses,
                     const std::vector<FourAxisContours::MdsSegment>& medium,
                     const FourAxisContours::LayerAtoms& layer,
                     const FourAxisContours::FinishPlanner& planner, bool allowCrossContour)
{
    // The same template as for the middle stage, instantiated for this planner; the pose list is
    // moved in and comes back rewritten.
    return FourAxisResearch::spliceMediumSegments(std::move(poses), medium, layer, planner,
                                                  allowCrossContour);
}

PoseJoin MediumSegmentJoin(const FourAxisContours::MdsPose& from,
                           const FourAxisContours::MdsPose& to,
                           const FourAxisContours::LayerAtoms& layer, const ObstacleList& atoms,
                           const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::mediumSegmentJoin(from, to, layer, atoms, planner);
}

} // namespace FourAxisResearch
