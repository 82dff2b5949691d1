/*
 * Turns one segment into an ordered list of tool poses. BuildSegmentPoses copies the segment's
 * atoms and intervals, picks a starting angle for each piece, smooths the angles over neighbours,
 * then snaps them to permitted directions. A whole contour starts from its surface normals, while
 * a partial one takes its angles from ShortestDirectionPath. Atoms, intervals and angles are
 * parallel arrays, so a reordering must touch all of them alike. The unwrapped angles are filled
 * in last, once the list has its final length.
 */
#include "toolpath/fouraxis/roughing/SegmentPoses.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/roughing/ReachIntervals.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace CoarsePath4d {

namespace {

using Path4d::kDirectionBinStep;
using Path4d::SignedTurn;
using Path4d::WrapAngle;

// Widths from here up count as a full turn; the interval's start and centre then carry no
// information and are ignored.
constexpr float kFullCircle = Math::kTwoPiF - 1e-5f;

float binAngle(int k)
{
    return float(k) * kDirectionBinStep;
}

// The index of the set nearest to angle (the smaller index on a tie) among
// those allowed; -1 when none is.
template <typename Allowed>
int nearestIntervalDirection(const FourAxisContours::DirectionArc& interval, float angle,
                             Allowed allowed)
{
    int best = -1;
    float bestTurn = std::numeric_limits<float>::infinity();
    for (int k = 0; k < Path4d::kDirectionBins; ++k) {
        if (!interval.directions.Test(k) || !allowed(k))
            continue;
        // The difference is wrapped before it is measured, so directions on either side of angle
        // zero count as close.
        const float turn = std::fabs(SignedTurn(binAngle(k) - angle));
        if (turn < bestTurn) {
            bestTurn = turn;
            best = k;
        }
    }
    return best;
}

} // namespace

// Dynamic programming over pieces and directions: cost[m * bins + j] is the cheapest walk that
// ends at piece m in direction j, and from holds the direction it came from. The work grows with n
// times bins squared.
std::vector<float>
ShortestDirectionPath(const std::vector<FourAxisContours::DirectionArc>& intervals)
{
    constexpr int bins = Path4d::kDirectionBins;
    const std::size_t n = intervals.size();
    std::vector<float> angles(n, 0.0f);
    if (n == 0)
        return angles;
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<float> cost(n * bins, inf);
    std::vector<int> from(n * bins, -1);
    const FourAxisContours::DirectionArc& first = intervals.front();
    const float centre =
        first.width < kFullCircle ? WrapAngle(first.start + 0.5f * first.width) : 0.0f;
    for (int k = 0; k < bins; ++k)
        if (first.directions.Test(k)) {
            const float d = std::fabs(SignedTurn(binAngle(k) - centre));
            // A weak pull towards the centre that mainly settles ties: half a turn off costs about
            // 0.0099, no more than a single later turn of 0.1 rad.
            cost[std::size_t(k)] = 0.001f * d * d;
        }
    for (std::size_t m = 1; m < n; ++m)
        for (int j = 0; j < bins; ++j) {
            if (!intervals[m].directions.Test(j))
                continue;
            float best = inf;
            int bestK = -1;
            for (int k = 0; k < bins; ++k) {
                const float previous = cost[(m - 1) * bins + std::size_t(k)];
                if (!std::isfinite(previous))
                    continue;
                const float turn = SignedTurn(binAngle(j) - binAngle(k));
                // Squaring favours many small turns over one large one: 0.4 rad in one step costs
                // 0.16, but two steps of 0.2 cost 0.08.
                const float c = previous + turn * turn;
                if (c < best) {
                    best = c;
                    bestK = k;
                }
            }
            // With no reachable predecessor this stores infinity and -1, so one piece without
            // directions makes every later state unreachable.
            cost[m * bins + std::size_t(j)] = best;
            from[m * bins + std::size_t(j)] = bestK;
        }
    int k = -1;
    float best = inf;
    for (int j = 0; j < bins; ++j)
        if (cost[(n - 1) * bins + std::size_t(j)] < best) {
            best = cost[(n - 1) * bins + std::size_t(j)];
            k = j;
        }
    // Walks the stored predecessors from the last piece to the first. If the last piece was
    // unreachable, k stays -1 and every angle becomes that of direction 0.
    for (std::size_t m = n; m-- > 0;) {
        angles[m] = binAngle(std::max(k, 0));
        if (m > 0 && k >= 0)
            k = from[m * bins + std::size_t(k)];
    }
    return angles;
}

// An open run needs at least one angle, because n - 1 is unsigned; BuildSegmentPoses calls this
// from three pieces up.
void SmoothDirections(std::vector<float>& angles,
                      const std::vector<FourAxisContours::DirectionArc>& intervals, bool cyclic,
                      int iterations)
{
    const std::size_t n = angles.size();
    for (int pass = 0; pass < iterations; ++pass) {
        // New values go to a copy, so each average sees the previous pass only and the result does
        // not depend on the visiting order.
        std::vector<float> next = angles;
        float change = 0.0f;
        const std::size_t first = cyclic ? 0 : 1;
        const std::size_t last = cyclic ? n : n - 1;
        for (std::size_t m = first; m < last; ++m) {
            const float p = angles[(m + n - 1) % n];
            const float a = angles[m];
            const float q = angles[(m + 1) % n];
            // Unit vectors are summed because angles cannot be averaged across zero: 350, 0 and 10
            // degrees give 0 this way, but 120 as plain numbers.
            const float vx = std::cos(p) + std::cos(a) + std::cos(q);
            const float vy = std::sin(p) + std::sin(a) + std::sin(q);
            // When the vectors cancel, as for 0, 120 and 240 degrees, the mean has no direction
            // and the old angle stays.
            const float candidate = vx * vx + vy * vy < 1e-12f ? a : WrapAngle(std::atan2(vy, vx));
            const FourAxisContours::DirectionArc& interval = intervals[m];
            // Measuring from the interval's start handles arcs that cross zero: with start 350 and
            // width 20 degrees, a candidate of 5 lies 15 in and passes. A rejected candidate
            // leaves the angle as it was.
            if (interval.width >= kFullCircle ||
                WrapAngle(candidate - interval.start) <= interval.width + 0.00001f) {
                next[m] = candidate;
                change += std::fabs(SignedTurn(candidate - a));
            }
        }
        angles = std::move(next);
        if (change * Math::kDegPerRadF < 1.0f)
            break;
    }
}

std::vector<ToolPose> BuildSegmentPoses(const RoughingLayer& layer,
                                        const FourAxisContours::MdsSegment& segment, int direction,
                                        const RoughingPlannerParameters& parameters, bool figure9)
{
    std::vector<std::int32_t> atoms = segment.atoms;
    std::vector<FourAxisContours::DirectionArc> intervals = segment.arcs;
    if (direction == 1) {
        std::reverse(atoms.begin(), atoms.end());
        std::reverse(intervals.begin(), intervals.end());
    }
    const auto& contour = layer.Contours[std::size_t(segment.contour)];
    const std::size_t n = atoms.size();
    // Decided by the number of pieces alone.
    const bool whole = n == contour.size();

    std::vector<float> angles(n, 0.0f);
    if (whole) {
        for (std::size_t m = 0; m < n; ++m) {
            const glm::vec3& normal = contour[std::size_t(atoms[m])].Normal;
            const float normalAngle = WrapAngle(std::atan2(normal.y, normal.x));
            // A piece without any direction gets direction 0 for now; the snapping loop below then
            // throws for it.
            angles[m] = binAngle(std::max(
                nearestIntervalDirection(intervals[m], normalAngle, [](int) { return true; }), 0));
        }
    } else {
        angles = ShortestDirectionPath(intervals);
    }
    if (n >= 3)
        SmoothDirections(angles, intervals, whole, parameters.DirectionSmoothingIterations);

    std::vector<ToolPose> poses;
    // Leaves room for the figure9 return, which brings the list to at most 2n - 1 poses.
    poses.reserve(2 * n);
    for (std::size_t m = 0; m < n; ++m) {
        const AtomicSegment& piece = contour[std::size_t(atoms[m])];
        // Smoothed angles fall between the discrete directions, so each goes to the nearest one in
        // its interval that also leans outward along the piece's normal. A direction square to the
        // normal is refused.
        const int k = nearestIntervalDirection(intervals[m], angles[m], [&piece](int bin) {
            const float a = binAngle(bin);
            return piece.Normal.x * std::cos(a) + piece.Normal.y * std::sin(a) > 0.0001f;
        });
        if (k < 0)
            throw std::runtime_error("Cutting direction points into the model");
        ToolPose pose;
        pose.Slice = layer.Slice;
        pose.Kind = ToolpathKind::Finishing;
        pose.ContactPoint = piece.SurfacePoint;
        pose.ToolPosition = piece.CentrePoint;
        const float a = binAngle(k);
        pose.ToolDirection = glm::vec3(std::cos(a), std::sin(a), 0.0f);
        pose.Angle = pose.UnwrappedAngle = a;
        poses.push_back(pose);
    }

    if (figure9 && whole) {
        const bool closes =
            !poses.empty() &&
            intervals.front().directions.Overlap(intervals.back().directions) > 0 &&
            std::fabs(SignedTurn(poses.back().Angle - poses.front().Angle)) <= 0.17453294f;
        if (closes) {
            poses.push_back(poses.front());
        } else if (poses.size() >= 2) {
            // Starts at the last pose but one, so the turning point is not repeated: four poses
            // run 0, 1, 2, 3, 2, 1, 0.
            for (std::size_t m = n - 1; m-- > 0;)
                poses.push_back(poses[m]);
        }
    }
    // Must follow the figure9 step, since appended copies still carry their old unwrapped angle.
    // Angles of 350 and then 5 degrees become 350 and 365.
    for (std::size_t m = 1; m < poses.size(); ++m)
        poses[m].UnwrappedAngle =
            poses[m - 1].UnwrappedAngle + SignedTurn(poses[m].Angle - poses[m - 1].Angle);
    return poses;
}

} // namespace CoarsePath4d
