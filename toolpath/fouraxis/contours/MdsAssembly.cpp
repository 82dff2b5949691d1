/*
 * Builds the final layers by replacing stretches of the backbone path with detours taken from the
 * reachable path. For each layer both paths are projected onto the first offset contour, whose arc
 * length is the common scale that matches a gap in one to a stretch of the other. collectDetours
 * finds the gaps, detourOf tests each one and turns it into a candidate, and the selected
 * candidates are spliced in before the segments are connected. Layers that lack any of the inputs
 * keep their backbone segments.
 */
#include "toolpath/fouraxis/contours/MdsAssembly.h"

#include "toolpath/fouraxis/contours/ContourIndex.h"
#include "toolpath/fouraxis/contours/DetourSelection.h"
#include "toolpath/fouraxis/contours/LayerConnection.h"
#include "toolpath/fouraxis/contours/SlerpDirection.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace FourAxisContours {
namespace {

// Compared with an absolute cosine, so a path running against the contour counts as parallel too.
constexpr float kParallelWithin35Degrees = 0.819152f;
constexpr float kDetourMinTurning = 0.2617994f; // 15°

struct AssemblyConstants
{
    float snap, match, minDetour, cell, tolerance, safeDistance, clearance, margin, edgeStep,
        turningStep;

    // Every limit scales with the spacing or tool radius above a fixed floor. A spacing of 0.1 and
    // a radius of 0.5 give snap 0.04, match 0.08, cell 0.25, tolerance 0.03, safeDistance 0.53,
    // and clearance and margin 0.55. The order matters, as later values use earlier ones.
    AssemblyConstants(float spacing, float toolRadius)
    {
        snap = std::max(0.35f * spacing, 0.04f);
        match = 2.0f * snap;
        minDetour = std::max(1e-5f, spacing);
        cell = std::max(4.0f * snap, 0.25f);
        tolerance = std::max(0.2f * spacing, 0.03f);
        safeDistance = tolerance + std::max(0.0f, toolRadius);
        clearance = std::max(1.1f * toolRadius, 1.5f * spacing);
        margin = std::max(clearance, 2.0f * spacing);
        edgeStep = std::max(0.01f, 0.5f * spacing);
        turningStep = std::max(1e-6f, 0.05f * spacing);
    }
};

// What one layer's detour search works with.
struct LayerWork
{
    // The first three members are borrowed, so the constants, frame and backbone layer must
    // outlive this object.
    const AssemblyConstants& k;
    const LayerFrame& frame;
    const MdsLayer& backbone;
    ContourIndex offset;
    std::vector<ContourIndex> safe;
    std::vector<std::vector<float>> poseArcs; // per backbone segment and pose
    std::vector<std::vector<std::pair<float, std::size_t>>> sortedArcs; // per segment, by arc
};

// Squared, to be compared with safeDistance squared. Without any safe contour it stays at the
// largest float, which reads as far away.
float nearestSafeSquared(const LayerWork& w, const glm::vec3& p)
{
    float best = std::numeric_limits<float>::max();
    for (const ContourIndex& index : w.safe)
        best = std::min(best, NearestContourPoint(p, index, w.frame).squaredDistance);
    return best;
}

float arcGap(float x, float y, float perimeter)
{
    const float d = std::fabs(x - y);
    return perimeter > 0.0f ? std::min(d, perimeter - d) : d;
}

struct ArcMatch
{
    std::size_t segment = 0, pose = 0;
    float distance = std::numeric_limits<float>::max();
};

// Relies on each list being sorted by arc. A binary search finds the first entry not below the
// arc, and that entry and the one before it are compared. Equal distances keep the earlier
// segment. With no entries at all the distance stays at the largest float, which fails the
// caller's match limit.
ArcMatch matchArc(const LayerWork& w, float arc)
{
    ArcMatch best;
    for (std::size_t k = 0; k < w.sortedArcs.size(); ++k) {
        const auto& list = w.sortedArcs[k];
        const auto lower = std::lower_bound(
            list.begin(), list.end(), arc,
            [](const std::pair<float, std::size_t>& e, float x) { return e.first < x; });
        const auto tryEntry = [&](decltype(lower) it) {
            const float d = arcGap(arc, it->first, w.offset.perimeter);
            if (d < best.distance)
                best = {k, it->second, d};
        };
        if (lower != list.end())
            tryEntry(lower);
        if (lower != list.begin())
            tryEntry(std::prev(lower));
    }
    return best;
}

// Shifts x by whole perimeters until it lies within half a perimeter of the reference: with a
// perimeter of 10, 9.8 near 0.3 becomes -0.2. The perimeter must be positive, or the loops do not
// end; the caller checks that first.
float unwrapNear(float x, float reference, float perimeter)
{
    while (x - reference > 0.5f * perimeter)
        x -= perimeter;
    while (x - reference < -0.5f * perimeter)
        x += perimeter;
    return x;
}

// Flags the offset contour's edges for the bypass test. Edges away from the replaced stretch stay
// marked. Those within its arc range, widened by the margin, stay marked only if some sample on
// them comes within safeDistance of a safe contour.
std::vector<bool> markedOffsetEdges(const LayerWork& w, const std::vector<float>& arcs,
                                    std::size_t first, std::size_t last)
{
    const ContourIndex& o = w.offset;
    const std::size_t count = o.points.size();
    std::vector<bool> marked(count, true);
    const float perimeter = o.perimeter;
    if (count == 0 || !(perimeter > 1e-6f))
        return marked;
    // Each arc is unwrapped against the one before it, so a stretch that passes the contour's
    // start gives one continuous range and not nearly the whole perimeter.
    float previous = arcs[first], lo = previous, hi = previous;
    for (std::size_t j = first + 1; j <= last; ++j) {
        previous = unwrapNear(arcs[j], previous, perimeter);
        lo = std::min(lo, previous);
        hi = std::max(hi, previous);
    }
    const float middle = 0.5f * (lo + hi);
    const float from = lo - w.k.margin, to = hi + w.k.margin;
    for (std::size_t e = 0; e < count; ++e) {
        const glm::vec2 a = o.points[e], b = o.points[(e + 1) % count];
        const float length = glm::length(b - a);
        // Edge middles are unwrapped around the centre of the range, which puts them on the same
        // scale as from and to.
        const float mid = unwrapNear(o.arcLength[e] + 0.5f * length, middle, perimeter);
        if (mid < from || mid > to)
            continue;
        const std::int64_t n = std::max<std::int64_t>(
            1, std::int64_t(std::min(std::ceil(length / w.k.edgeStep), 1e7f)));
        bool near = false;
        // Both ends of the edge are sampled, and the first near sample settles it.
        for (std::int64_t i = 0; i <= n && !near; ++i) {
            const glm::vec2 q = a + (float(i) / float(n)) * (b - a);
            near = nearestSafeSquared(w, w.frame.u * q.x + w.frame.v * q.y) <=
                   w.k.safeDistance * w.k.safeDistance;
        }
        marked[e] = near;
    }
    return marked;
}

// Turns the tool evenly from the first direction to the last by distance travelled, not by pose
// count, so unevenly spaced poses do not make it jerk. Positions and both end poses stay as they
// are.
void blendDirections(std::vector<PipelinePose>& poses)
{
    if (poses.size() <= 2)
        return;
    std::vector<float> along(poses.size(), 0.0f);
    for (std::size_t m = 1; m < poses.size(); ++m)
        along[m] = along[m - 1] + glm::length(poses[m].position - poses[m - 1].position);
    const float total = along.back();
    const glm::vec3 d0 = poses.front().toolDirection, d1 = poses.back().toolDirection;
    // If all poses coincide there is no distance to divide by, so the interior ones take the
    // halfway direction.
    for (std::size_t m = 1; m + 1 < poses.size(); ++m)
        poses[m].toolDirection = SlerpDirection(d0, d1, total <= 1e-6f ? 0.5f : along[m] / total);
}

// A gap a..b of a reachable segment as a detour of one backbone segment, or
// nothing when a test refuses it.
std::optional<DetourCandidate> detourOf(const LayerWork& w, const std::vector<PipelinePose>& reach,
                                        const std::vector<float>& deviation,
                                        const std::vector<float>& arcs, std::size_t a,
                                        std::size_t b, float toolLength, float spacing)
{
    const AssemblyConstants& k = w.k;
    // The deviations are squared distances; the root is taken only for the score.
    float maxDeviation = 0.0f;
    for (std::size_t i = a + 1; i < b; ++i)
        maxDeviation = std::max(maxDeviation, deviation[i]);
    float length = 0.0f, turning = 0.0f;
    std::optional<glm::vec2> previous;
    for (std::size_t j = a; j < b; ++j) {
        const glm::vec2 d =
            ToLayerPlane(w.frame, reach[j + 1].position) - ToLayerPlane(w.frame, reach[j].position);
        const float len = glm::length(d);
        length += len;
        // Very short steps add to the length but not to the turning, since their direction is
        // mostly noise. The next longer step is compared with the last one that counted.
        if (len > k.turningStep) {
            const glm::vec2 dir = d / len;
            if (previous)
                turning += std::acos(std::clamp(glm::dot(*previous, dir), -1.0f, 1.0f));
            previous = dir;
        }
    }
    // A gap is worth a detour if it leaves the contour by at least snap, or if it is long enough
    // and turns at least 15 degrees in total. Smaller wiggles keep the backbone.
    if (!(maxDeviation >= k.snap * k.snap ||
          (length >= k.minDetour && turning >= kDetourMinTurning)) ||
        w.backbone.segments.empty())
        return std::nullopt;

    // Both ends must land near poses of the same backbone segment, and on two different ones, or
    // there is no stretch to replace. The negated comparisons refuse a NaN distance too.
    const ArcMatch ma = matchArc(w, arcs[a]), mb = matchArc(w, arcs[b]);
    if (!(ma.distance <= k.match) || !(mb.distance <= k.match) || ma.segment != mb.segment ||
        ma.pose == mb.pose)
        return std::nullopt;
    DetourCandidate c;
    c.segment = ma.segment;
    c.first = std::min(ma.pose, mb.pose);
    c.last = std::max(ma.pose, mb.pose);
    c.poses.assign(reach.begin() + std::ptrdiff_t(a), reach.begin() + std::ptrdiff_t(b) + 1);
    // The reachable path may run against the backbone. Reversing the poses makes the detour start
    // at the lower backbone index, as the splice range does.
    if (ma.pose > mb.pose)
        std::reverse(c.poses.begin(), c.poses.end());
    const std::vector<PipelinePose>& segment = w.backbone.segments[c.segment];
    // In a segment of 40 poses the replaced range may span 6 to 30 indices. The lower limit also
    // ensures that the loop below tests at least one pose.
    if (c.last - c.first < 6 || c.last - c.first > (3 * segment.size()) / 4)
        return std::nullopt;

    // The backbone stretch must stay mostly away from the safe contours.
    std::uint64_t tested = 0, hugging = 0;
    // Three poses at each end are left out, as the stretch joins the detour there.
    for (std::uint64_t i = c.first + 3; i + 3 <= c.last; ++i) {
        ++tested;
        if (nearestSafeSquared(w, segment[i].position) <= k.safeDistance * k.safeDistance)
            ++hugging;
    }
    // More than a quarter of the tested poses near a safe contour refuses the detour: of 8 poses,
    // 2 are accepted and 3 are not.
    if (hugging * 4 > tested)
        return std::nullopt;

    const std::vector<bool> marked = markedOffsetEdges(w, w.poseArcs[c.segment], c.first, c.last);

    const PipelinePose& start = segment[c.first];
    const PipelinePose& end = segment[c.last];
    // For unit directions this allows up to 60 degrees between the tool on the backbone and on the
    // detour at each joint. It must run before the end poses are overwritten below.
    if (!(glm::dot(start.toolDirection, c.poses.front().toolDirection) >= 0.5f) ||
        !(glm::dot(end.toolDirection, c.poses.back().toolDirection) >= 0.5f))
        return std::nullopt;
    // Taking over the backbone's own end poses makes the splice join without a jump in position or
    // direction.
    c.poses.front() = start;
    c.poses.back() = end;

    // The blended directions are tried first. If they fail the bypass test, the detour gets a
    // second try with its original interior directions, and only then is it given up.
    const std::vector<PipelinePose> unblended = c.poses;
    blendDirections(c.poses);
    bool hit = false;
    if (!BypassClearOfContour(c.poses, spacing, w.offset.points, w.frame, marked, toolLength,
                              k.clearance, hit)) {
        c.poses = unblended;
        if (!BypassClearOfContour(c.poses, spacing, w.offset.points, w.frame, marked, toolLength,
                                  k.clearance, hit))
            return std::nullopt;
    }
    // The score is the largest distance times the pose count: a squared deviation of 0.04 over 15
    // poses gives 0.2 * 15 = 3.
    c.score = std::sqrt(maxDeviation) * float(c.poses.size());
    return c;
}

// Marks each reachable pose as on or off the offset contour, then offers every off run between two
// on poses to detourOf. Accepted candidates are filed under their backbone segment.
void collectDetours(const LayerWork& w, const std::vector<PipelinePose>& reach, float toolLength,
                    float spacing, std::vector<std::vector<DetourCandidate>>& perSegment)
{
    const std::size_t n = reach.size();
    if (n < 3)
        return;
    const float snap2 = w.k.snap * w.k.snap;
    std::vector<bool> on(n, false);
    std::vector<float> deviation(n), arcs(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The path direction is taken across both neighbours, and at the first and last pose from
        // the one neighbour there is.
        const glm::vec2 d = ToLayerPlane(w.frame, reach[std::min(i + 1, n - 1)].position) -
                            ToLayerPlane(w.frame, reach[i == 0 ? 0 : i - 1].position);
        const float len2 = glm::dot(d, d);
        const glm::vec2 t = len2 <= 1e-12f ? glm::vec2(0.0f) : d / std::sqrt(len2);
        const ContourProjection p = NearestContourPoint(reach[i].position, w.offset, w.frame);
        deviation[i] = p.squaredDistance;
        arcs[i] = p.arcPosition;
        const bool zeroT = t == glm::vec2(0.0f), zeroTangent = p.tangent == glm::vec2(0.0f);
        // Being close is not enough, since a path that cuts across the contour is close for a
        // moment as well. Where either direction is unknown, the distance alone decides.
        on[i] =
            p.squaredDistance <= snap2 &&
            (zeroT || zeroTangent || std::fabs(glm::dot(t, p.tangent)) >= kParallelWithin35Degrees);
    }
    std::size_t a = 0;
    while (a + 2 < n) {
        // A gap can only start at an on pose followed by an off pose.
        if (!on[a] || on[a + 1]) {
            ++a;
            continue;
        }
        std::size_t b = a + 1;
        while (b < n && !on[b])
            ++b;
        // The path ends off the contour, so this run has no second anchor and cannot become a
        // detour.
        if (b == n)
            break;
        if (std::optional<DetourCandidate> c =
                detourOf(w, reach, deviation, arcs, a, b, toolLength, spacing))
            perSegment[c->segment].push_back(std::move(*c));
        // The closing pose is kept as the next start, so two gaps may share one anchor.
        a = b;
    }
}

template <typename Layers> const MdsLayer* layerWithIndex(const Layers& layers, std::int32_t index)
{
    for (const MdsLayer& layer : layers)
        if (layer.layerIndex == index)
            return &layer;
    return nullptr;
}

} // namespace

// Works through the backbone's layers in their order; a reachable layer without a backbone
// counterpart adds nothing. The per-layer indexes live only for one turn of the loop.
void AssembleMdsLayers(MdsLayerSet& result, const MdsLayerSet& backbone,
                       const MdsLayerSet& reachable, const LayerContours& offsetContours,
                       const LayerContours& safeContours, const glm::vec3& sliceNormal,
                       float spacing, float toolRadius, float toolLength)
{
    // Without two valid sets there is nothing to merge, so the backbone is passed on unchanged,
    // valid or not.
    if (!backbone.valid || !reachable.valid) {
        result = backbone;
        return;
    }
    // All work goes into this local set, and result is written only at the end. The inputs
    // therefore stay intact even if result is one of them.
    MdsLayerSet out = backbone;
    out.layers.clear();
    out.poseCount = 0;
    const AssemblyConstants constants(spacing, toolRadius);
    const LayerFrame frame = MakeLayerFrame(sliceNormal);

    for (const MdsLayer& b : backbone.layers) {
        // Copied so that the layer's other fields carry over; what is rebuilt below is cleared
        // first.
        MdsLayer working = b;
        working.segments.clear();
        working.segmentContours.clear();
        working.segmentFlags.clear();
        working.path.clear();
        working.safetyRetracts = 0;
        const MdsLayer* reach = layerWithIndex(reachable.layers, b.layerIndex);
        const auto offset = offsetContours.find(b.layerIndex);
        const auto safe = safeContours.find(b.layerIndex);
        if (reach == nullptr || offset == offsetContours.end() || safe == safeContours.end() ||
            offset->second.empty() || safe->second.empty()) {
            working.segments = b.segments;
        } else {
            LayerWork w{constants, frame,
                        b,         BuildContourIndex(offset->second.front(), frame, constants.cell),
                        {},        {},
                        {}};
            for (const std::vector<glm::vec3>& contour : safe->second) {
                ContourIndex index = BuildContourIndex(contour, frame, constants.cell);
                // Fewer than three points enclose no area, so such a contour is not used for
                // distances.
                if (index.points.size() >= 3)
                    w.safe.push_back(std::move(index));
            }
            // Every segment adds one entry to both lists, even an empty one, so their indices stay
            // equal to the backbone's segment indices.
            for (const std::vector<PipelinePose>& segment : b.segments) {
                std::vector<float> arcs;
                std::vector<std::pair<float, std::size_t>> sorted;
                for (std::size_t i = 0; i < segment.size(); ++i) {
                    arcs.push_back(
                        NearestContourPoint(segment[i].position, w.offset, frame).arcPosition);
                    sorted.emplace_back(arcs.back(), i);
                }
                // Pairs sort by arc first, which the binary search in matchArc needs.
                std::sort(sorted.begin(), sorted.end());
                w.poseArcs.push_back(std::move(arcs));
                w.sortedArcs.push_back(std::move(sorted));
            }
            std::vector<std::vector<DetourCandidate>> perSegment(b.segments.size());
            for (const std::vector<PipelinePose>& segment : reach->segments)
                collectDetours(w, segment, toolLength, spacing, perSegment);
            for (std::size_t k = 0; k < b.segments.size(); ++k) {
                std::vector<PipelinePose> rebuilt =
                    SpliceDetours(b.segments[k], SelectDetours(std::move(perSegment[k])));
                // A single pose gives no move, so such a segment is dropped.
                if (rebuilt.size() >= 2) {
                    working.segments.push_back(std::move(rebuilt));
                    working.segmentFlags.push_back(false);
                }
            }
        }
        // The sum covers the segment poses alone and is taken before the segments are connected.
        for (const std::vector<PipelinePose>& segment : working.segments)
            out.poseCount += segment.size();
        ConnectLayerSegments(working, safe == safeContours.end() ? nullptr : &safe->second, out,
                             frame, false, false, spacing, toolLength, 0.0f, nullptr, nullptr,
                             false);
        out.layers.push_back(std::move(working));
    }
    // A result without layers is reported as not valid, even though both inputs were.
    out.valid = !out.layers.empty();
    result = std::move(out);
}

} // namespace FourAxisContours
