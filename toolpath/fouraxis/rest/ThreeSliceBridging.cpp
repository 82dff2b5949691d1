/*
 * Walks the finishing path once, copying poses into a new list and replacing each short gap
 * between two cuts by closely spaced cutting poses. gapEnd finds the gap, the main loop tests its
 * length and height, and an angular search gives each sample a direction in which the tool axis is
 * clear of the slice. Samples depend on each other, since the search starts from the direction
 * last placed. Samples without a clear direction become BridgeSafety records, and the new list
 * replaces the old one only after the walk.
 */
#include "toolpath/fouraxis/rest/ThreeSliceBridging.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Path4d {

namespace {

bool samePlace(const ToolPose& a, const ToolPose& b)
{
    // The limit is on the squared distance, so places count as equal up to 1e-6 apart. Motion must
    // agree too: a retract that starts where a cut ended is kept.
    const glm::vec3 d = a.ToolPosition - b.ToolPosition;
    return a.Motion == b.Motion && d.x * d.x + d.y * d.y + d.z * d.z <= 1e-12f;
}

// The index of the cut that ends the gap after poses[i], or 0 when there is
// no gap to bridge there.
std::size_t gapEnd(const std::vector<ToolPose>& poses, std::size_t i)
{
    const ToolPose& a = poses[i];
    if (a.Kind != ToolpathKind::Finishing || a.Motion != PoseMotion::Cut || i + 1 >= poses.size())
        return 0;
    // The scan gives up at the first pose of another slice or kind, so a gap never spans two
    // slices. Two adjacent cuts are no gap. With cut, retract, transfer, cut at 4 to 7, the call
    // for 4 returns 7. A real gap end is at least i + 2, which leaves 0 free to mean none.
    for (std::size_t k = i + 1; k < poses.size(); ++k) {
        const ToolPose& p = poses[k];
        if (p.Slice != a.Slice || p.Kind != ToolpathKind::Finishing)
            return 0;
        if (p.Motion == PoseMotion::Cut)
            return k == i + 1 ? 0 : k;
    }
    return 0;
}

} // namespace

void BridgeFinishingGaps(ThreeSliceSelection& selection, const PoseCheckContext& context)
{
    const std::vector<ToolPose>& old = selection.Result.Poses;
    std::vector<ToolPose> bridged;
    bridged.reserve(old.capacity());
    std::size_t i = 0;
    while (i < old.size()) {
        // Drops a pose that repeats the last one written, including the far end of a gap that was
        // just closed and is visited again.
        if (bridged.empty() || !samePlace(bridged.back(), old[i]))
            bridged.push_back(old[i]);
        const std::size_t k = gapEnd(old, i);
        if (k == 0) {
            ++i;
            continue;
        }
        const ToolPose& a = old[i];
        const ToolPose& b = old[k];
        const float dz = b.ToolPosition.z - a.ToolPosition.z;
        const float dx = b.ToolPosition.x - a.ToolPosition.x;
        const float dy = b.ToolPosition.y - a.ToolPosition.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Written as a negated comparison so that a NaN distance also counts as too long. A
        // rejected gap advances by one pose only, which copies its non-cutting poses unchanged.
        if (std::fabs(dz) > 1e-4f || !(d <= 1.0f)) {
            ++i;
            continue;
        }
        // Steps are at most 0.02 long: d = 0.05 gives n = 3, hence samples at 1/3 and 2/3 of the
        // way, with the end pose added separately. For d up to 0.02, n is 1 and the ends are
        // joined directly.
        const int n = std::max(1, int(std::ceil(d / 0.02f)));
        const SliceBoundary* boundary = context.BoundaryOf(a.Slice);
        if (boundary == nullptr)
            throw std::runtime_error("Missing slice for middle finishing bridge");

        bool failed = false;
        if (n >= 2) {
            float previous = std::atan2(a.ToolDirection.y, a.ToolDirection.x);
            const float towards = std::atan2(b.ToolDirection.y, b.ToolDirection.x);
            for (int s = 1; s < n; ++s) {
                const float t = float(s) / float(n);
                const glm::vec3 position = a.ToolPosition + t * (b.ToolPosition - a.ToolPosition);
                const glm::vec3 contact = a.ContactPoint + t * (b.ContactPoint - a.ContactPoint);
                const auto clear = [&](float ux, float uy, SliceEdge* hit) {
                    return ToolAxisClearOfSlice(*boundary, hit, position.x, position.y, ux, uy,
                                                context.ToolRadius, context.ToolLength);
                };
                // Brings the turn into -180 to 180 degrees so the tool takes the short way round.
                // From 170 to -169.5 degrees the raw difference is -339.5, which becomes 20.5.
                float delta = towards - previous;
                while (delta > Math::kPiF)
                    delta -= Math::kTwoPiF;
                while (delta < -Math::kPiF)
                    delta += Math::kTwoPiF;
                // Splits the turn into steps of at most about one degree; 20.5 degrees gives 21
                // steps. The lower bound of 1 keeps the division by m valid when delta is 0.
                const int m = std::max(1, int(std::ceil(std::fabs(delta) / Math::kRadPerDegF)));
                bool placed = false;
                // Starts at l = 0, the unchanged previous direction, so the tool turns only as far
                // as clearance demands; l = m is the far end's direction.
                for (int l = 0; l <= m && !placed; ++l) {
                    const float angle = previous + float(l) * delta / float(m);
                    if (!clear(std::cos(angle), std::sin(angle), nullptr))
                        continue;
                    ToolPose pose = a;
                    pose.Motion = PoseMotion::Cut;
                    pose.ContactPoint = contact;
                    pose.ToolPosition = position;
                    pose.ToolDirection = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
                    pose.Angle = pose.UnwrappedAngle = angle;
                    pose.EndpointConnection = 1;
                    bridged.push_back(pose);
                    ++selection.BridgePoseCount;
                    previous = angle;
                    placed = true;
                }
                if (placed)
                    continue;
                BridgeSafetyRecord record;
                record.GapIndex = i;
                record.Layer = a.Slice;
                record.SampleIndex = s;
                record.SampleCount = n;
                record.ToolPosition = position;
                record.GapStart = a.ToolPosition;
                record.GapEnd = b.ToolPosition;
                record.GapStartDirection = a.ToolDirection;
                record.GapEndDirection = b.ToolDirection;
                // Repeats the query at this sample with the directions of the two gap ends, this
                // time passing an edge for the query to fill; the returned bool is not needed.
                clear(a.ToolDirection.x, a.ToolDirection.y, &record.GapStartHit);
                clear(b.ToolDirection.x, b.ToolDirection.y, &record.GapEndHit);
                selection.BridgeSafety.push_back(record);
                failed = true;
            }
        }
        if (!failed) {
            ToolPose end = b;
            end.Motion = PoseMotion::Cut;
            end.EndpointConnection = 1;
            bridged.push_back(end);
            ++selection.BridgedGapCount;
        }
        // Continues at the far cut rather than after it, because that cut may itself begin the
        // next gap.
        i = k;
    }
    selection.Result.Poses = std::move(bridged);
}

} // namespace Path4d
