/*
 * Turns bridges over gaps between islands into extra cutting segments where a tool can stand.
 * Polygons are gathered per layer, then each bridge is sampled and judged in parallel, and last
 * the results are tallied on one thread. Judging only reads the shared inputs and writes its own
 * result; the layers change in the tally alone, through pointers that the lookup hands to the
 * results. Those pointers hold only while the set's layer vector is not resized, and the inputs
 * refer to the bridge list and the lookup, which must outlive them.
 */
#include "toolpath/fouraxis/finishing/BridgeCleanup.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/contours/LinkMoveChecks.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace FourAxisFinishing {

namespace {

constexpr int kBridgeDirections = 72;

// Works with squared lengths, so callers compare against a squared clearance without a root. For p
// = (0, 0), q = (10, 0) and x = (12, 1), t is clamped from 1.2 to 1 and the result is 4 + 1 = 5.
float squaredToEdge(const glm::vec2& x, const glm::vec2& p, const glm::vec2& q)
{
    const glm::vec2 e = q - p;
    const float ee = glm::dot(e, e);
    // An edge of almost no length, such as the closing one of a polygon that repeats its first
    // point, counts as the point p, which avoids dividing by zero.
    const float t = ee <= 1e-12f ? 0.0f : std::clamp(glm::dot(x - p, e) / ee, 0.0f, 1.0f);
    const glm::vec2 w = x - (p + t * e);
    return glm::dot(w, w);
}

// The inside test is needed besides the distances because a point deep in a polygon can be farther
// than the clearance from every edge.
bool sampleClear(const glm::vec2& s, const LayerObstacles& obstacles, float clearance2)
{
    for (const std::vector<glm::vec2>& polygon : obstacles.polygons) {
        if (FourAxisContours::PointInLinkContour(s, polygon))
            return false;
        const std::size_t n = polygon.size();
        for (std::size_t j = 0; j < n; ++j) {
            if (squaredToEdge(s, polygon[j], polygon[(j + 1) % n]) < clearance2)
                return false;
        }
    }
    return true;
}

// The tool is a straight line from start to end that must keep the clearance from each polygon.
// The ends are tested for lying inside, since a short tool wholly within a polygon crosses no
// edge.
bool toolClear(const glm::vec2& start, const glm::vec2& end, const LayerObstacles& obstacles,
               float clearance2)
{
    for (const std::vector<glm::vec2>& polygon : obstacles.polygons) {
        if (FourAxisContours::PointInLinkContour(start, polygon) ||
            FourAxisContours::PointInLinkContour(end, polygon))
            return false;
        const std::size_t n = polygon.size();
        for (std::size_t j = 0; j < n; ++j) {
            const glm::vec2& p = polygon[j];
            const glm::vec2& q = polygon[(j + 1) % n];
            // Two segments 10 long that cross squarely at their middles are 0 apart, yet each end
            // is 5 from the other segment, so crossing needs its own test. For segments that do
            // not cross, the nearest distance is found at one of the four ends.
            if (FourAxisContours::ClassifySegmentIntersection(start, end, p, q) != 0)
                return false;
            const float nearest =
                std::min({squaredToEdge(start, p, q), squaredToEdge(end, p, q),
                          squaredToEdge(p, start, end), squaredToEdge(q, start, end)});
            if (nearest < clearance2)
                return false;
        }
    }
    return true;
}

// The first of the 72 directions, alternating about the base angle, from
// which the tool stands clear at every sample of the run; (0, 0) when none.
glm::vec2 runDirection(const std::vector<glm::vec2>& samples, std::size_t first, std::size_t last,
                       float baseAngle, const LayerObstacles& obstacles, float length,
                       float clearance2)
{
    for (int c = 0; c < kBridgeDirections; ++c) {
        // c = 0, 1, 2, 3, 4 gives offsets 0, 1, -1, 2, -2 in steps of 5 degrees, so the directions
        // nearest the base angle are tried first. The last, c = 71, gives 36, half a turn, and no
        // direction comes twice.
        const int offset = c == 0 ? 0 : (c % 2 == 1 ? (c + 1) / 2 : -c / 2);
        const float phi = baseAngle + float(offset) * Math::kTwoPiF / float(kBridgeDirections);
        const glm::vec2 direction(std::cos(phi), std::sin(phi));
        bool passes = true;
        for (std::size_t j = first; j <= last && passes; ++j)
            passes = toolClear(samples[j], samples[j] + length * direction, obstacles, clearance2);
        if (passes)
            return direction;
    }
    return {0.0f, 0.0f};
}

// Lifts the plane samples first to last, both included, back to 3D at one height along the slice
// normal. All poses of the run share one tool direction.
std::vector<FourAxisContours::PipelinePose> runPoses(const BridgeCleanupInputs& inputs,
                                                     const std::vector<glm::vec2>& samples,
                                                     std::size_t first, std::size_t last,
                                                     float height, const glm::vec2& direction)
{
    const glm::vec3 tool = glm::normalize(inputs.u * direction.x + inputs.v * direction.y);
    std::vector<FourAxisContours::PipelinePose> poses;
    for (std::size_t j = first; j <= last; ++j) {
        FourAxisContours::PipelinePose pose;
        pose.position = inputs.axis * height + inputs.u * samples[j].x + inputs.v * samples[j].y;
        pose.toolDirection = tool;
        pose.adjusted = 1;
        poses.push_back(pose);
    }
    return poses;
}

bool sameEnds(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d)
{
    const auto close = [](const glm::vec2& x, const glm::vec2& y) {
        return glm::dot(x - y, x - y) <= 0.0004f;
    };
    return (close(a, c) && close(b, d)) || (close(a, d) && close(b, c));
}

} // namespace

BridgeCleanupInputs
MakeBridgeCleanupInputs(const std::vector<FourAxisContours::RegionBridge>& bridges,
                        const LayerObstacleLookup& lookup, const FourAxisContours::MdsLayerSet& set,
                        float atomicSpacing, float tipRadius, float toolLength)
{
    BridgeCleanupInputs inputs{bridges, lookup};
    const FourAxisContours::LayerFrame frame = FourAxisContours::MakeLayerFrame(set.sliceNormal);
    inputs.u = frame.u;
    inputs.v = frame.v;
    inputs.axis = glm::dot(set.sliceNormal, set.sliceNormal) <= 1e-12f
                      ? glm::vec3(0.0f, 1.0f, 0.0f)
                      : glm::normalize(set.sliceNormal);
    // The planning frame maps p to rotation * p + translation; c is the point it sends to the
    // origin, so its plane coordinates place the rotary axis among the samples.
    const glm::vec3 c = -(glm::transpose(set.rotation) * set.translation);
    inputs.centre = {glm::dot(c, inputs.u), glm::dot(c, inputs.v)};
    // With tip radius 0.5 and spacing 0.4 the clearance is 0.51, the minimum run max(0.05, 0.1) =
    // 0.1 and the step min(0.25, 0.1) = 0.1.
    inputs.clearance = std::max(0.001f, tipRadius) + 0.01f;
    inputs.minimumRun = std::max(0.05f, 0.25f * std::max(0.025f, atomicSpacing));
    inputs.sampleStep = std::max(0.025f, std::min(0.5f * std::max(0.001f, tipRadius),
                                                  std::min(std::max(0.025f, atomicSpacing), 0.1f)));
    inputs.toolLength = toolLength;
    return inputs;
}

LayerObstacleLookup BuildLayerObstacleLookup(FourAxisContours::MdsLayerSet& set,
                                             const FourAxisContours::LayerContours& toolSafe,
                                             const FourAxisContours::LayerFrame& frame)
{
    LayerObstacleLookup lookup;
    lookup.max_load_factor(1.0f);
    lookup.reserve(set.layers.size());
    for (FourAxisContours::MdsLayer& layer : set.layers)
        lookup.emplace(layer.layerIndex, LayerObstacles{layer.layerIndex, &layer, {}});
    for (const auto& [index, contours] : toolSafe) {
        const auto found = lookup.find(index);
        if (found == lookup.end())
            continue;
        for (const std::vector<glm::vec3>& contour : contours) {
            if (contour.size() < 3)
                continue;
            std::vector<glm::vec2> polygon;
            polygon.reserve(contour.size());
            for (const glm::vec3& p : contour)
                polygon.push_back(FourAxisContours::ToLayerPlane(frame, p));
            found->second.polygons.push_back(std::move(polygon));
        }
    }
    return lookup;
}

void CleanUpArtificialBridge(const BridgeCleanupInputs& inputs, std::size_t i,
                             BridgeCleanupResult& out)
{
    const FourAxisContours::RegionBridge& bridge = inputs.bridges[i];
    out = BridgeCleanupResult();
    const auto found = inputs.lookup.find(bridge.layerIndex);
    if (found == inputs.lookup.end() || found->second.polygons.empty())
        return;
    const LayerObstacles& obstacles = found->second;
    const float rho = inputs.clearance, rho2 = rho * rho, m = inputs.minimumRun;
    const glm::vec2 a(glm::dot(bridge.from, inputs.u), glm::dot(bridge.from, inputs.v));
    const glm::vec2 b(glm::dot(bridge.to, inputs.u), glm::dot(bridge.to, inputs.v));
    out.layerIndex = bridge.layerIndex;
    out.from = a;
    out.to = b;
    out.layer = obstacles.layer;
    const float length = glm::length(b - a);
    // Once both ends are pulled in by the clearance, more than the minimum run must be left: with
    // 0.51 and 0.1 the bridge must be longer than 1.12. The negated test also turns away a NaN
    // length.
    if (!(2.0f * rho + m < length)) {
        out.status = kBridgeShort;
        return;
    }
    const glm::vec2 e = (b - a) / length;
    const glm::vec2 start = a + rho * e, end = b - rho * e;
    // Rounding up keeps samples at most one step apart, and the floor of 1 gives at least two
    // samples. A trimmed length of 0.35 with step 0.1 gives n = 4, so five samples 0.0875 apart.
    const std::int64_t n = std::max<std::int64_t>(
        1, std::int64_t(std::ceil(glm::length(end - start) / inputs.sampleStep)));
    std::vector<glm::vec2> samples;
    std::vector<bool> clear;
    samples.reserve(std::size_t(n + 1));
    for (std::int64_t j = 0; j <= n; ++j) {
        const float t = float(j) / float(n);
        samples.push_back(t * end + (1.0f - t) * start);
        clear.push_back(sampleClear(samples.back(), obstacles, rho2));
    }
    // The search starts with the tool pointing away from the rotary axis through the middle of the
    // bridge. If the middle lies on the axis there is no such direction, and angle 0 is used.
    glm::vec2 w = 0.5f * (start + end) - inputs.centre;
    if (glm::dot(w, w) <= 1e-12f)
        w = {1.0f, 0.0f};
    const float baseAngle = std::atan2(w.y, w.x);
    const float height = glm::dot(inputs.axis, bridge.from);
    const float toolLength = std::max(0.001f, inputs.toolLength);

    bool examined = false;
    std::size_t j = 0;
    while (j < samples.size()) {
        if (!clear[j]) {
            ++j;
            continue;
        }
        // Samples k to last form one unbroken clear stretch. j moves past it before the length
        // test, so the continue below cannot visit the stretch again.
        const std::size_t k = j;
        while (j + 1 < samples.size() && clear[j + 1])
            ++j;
        const std::size_t last = j;
        ++j;
        if (!(k < last && glm::length(samples[last] - samples[k]) >= m))
            continue;
        examined = true;
        // A stretch that no single direction serves is halved until its parts find one or get too
        // short. Samples 0 to 8 split into 0 to 4 and 4 to 8; sharing sample 4 lets the two cuts
        // meet without a gap. Halves shorter than the minimum run are given up.
        std::vector<std::pair<std::size_t, std::size_t>> stack = {{k, last}};
        while (!stack.empty()) {
            const auto [first, final] = stack.back();
            stack.pop_back();
            const glm::vec2 direction =
                runDirection(samples, first, final, baseAngle, obstacles, toolLength, rho2);
            if (glm::dot(direction, direction) > 1e-12f) {
                out.runs.push_back(runPoses(inputs, samples, first, final, height, direction));
            } else if (final >= first + 2) {
                const std::size_t middle = first + (final - first) / 2;
                if (glm::length(samples[middle] - samples[first]) >= m)
                    stack.emplace_back(first, middle);
                if (glm::length(samples[final] - samples[middle]) >= m)
                    stack.emplace_back(middle, final);
            }
        }
    }
    out.status = !out.runs.empty() ? kBridgeAccepted
                 : examined        ? kBridgeNoDirection
                                   : kBridgeNoClearRun;
}

std::vector<BridgeCleanupResult> CleanUpArtificialBridges(const BridgeCleanupInputs& inputs)
{
    std::vector<BridgeCleanupResult> results(inputs.bridges.size());
    FourAxis::ParallelForLowestError(std::int64_t(results.size()), 1, [&](std::int64_t i) {
        CleanUpArtificialBridge(inputs, std::size_t(i), results[std::size_t(i)]);
    });
    return results;
}

FinishBridgeCounts TallyBridgeCleanup(const std::vector<BridgeCleanupResult>& results)
{
    struct Accepted
    {
        std::int32_t layer;
        glm::vec2 a, b;
    };
    std::vector<Accepted> accepted;
    FinishBridgeCounts counts;
    for (const BridgeCleanupResult& result : results) {
        // Handled before the duplicate test because these results carry no layer or ends to
        // compare.
        if (result.status == kBridgeNoObstacles) {
            ++counts.skippedClearance;
            continue;
        }
        const bool duplicate =
            std::any_of(accepted.begin(), accepted.end(), [&result](const Accepted& x) {
                return x.layer == result.layerIndex && sameEnds(result.from, result.to, x.a, x.b);
            });
        if (duplicate)
            continue;
        switch (result.status) {
        case kBridgeShort:
            ++counts.skippedShort;
            break;
        case kBridgeNoClearRun:
            ++counts.skippedClearance;
            break;
        case kBridgeNoDirection:
            ++counts.skippedDirection;
            break;
        case kBridgeAccepted:
            if (!result.layer)
                break;
            for (const std::vector<FourAxisContours::PipelinePose>& run : result.runs) {
                FourAxisContours::MdsLayer& layer = *result.layer;
                // The bookkeeping lists may be shorter than the segments; pad
                // them so the new entries stand beside their own segment.
                layer.segmentContours.resize(layer.segments.size(), -1);
                layer.segmentFlags.resize(layer.segments.size(), false);
                layer.segments.push_back(run);
                layer.segmentContours.push_back(-1);
                layer.segmentFlags.push_back(false);
            }
            // Only accepted bridges enter the list, so a repeat of a rejected bridge is counted
            // again.
            accepted.push_back({result.layerIndex, result.from, result.to});
            ++counts.accepted;
            break;
        default:
            break;
        }
    }
    return counts;
}

FinishBridgeCounts CleanUpFinishBridges(FourAxisContours::MdsLayerSet& set,
                                        const std::vector<FourAxisContours::RegionBridge>& bridges,
                                        const FourAxisContours::LayerContours& toolSafe,
                                        float atomicSpacing, float tipRadius, float toolLength)
{
    FinishBridgeCounts counts;
    counts.candidates = bridges.size();
    if (bridges.empty() || set.layers.empty())
        return counts;
    // The polygons here and the bridge ends in CleanUpArtificialBridge both use the frame of the
    // set's slice normal; in different frames their plane coordinates could not be compared.
    const LayerObstacleLookup lookup =
        BuildLayerObstacleLookup(set, toolSafe, FourAxisContours::MakeLayerFrame(set.sliceNormal));
    const BridgeCleanupInputs inputs =
        MakeBridgeCleanupInputs(bridges, lookup, set, atomicSpacing, tipRadius, toolLength);
    FinishBridgeCounts tally = TallyBridgeCleanup(CleanUpArtificialBridges(inputs));
    // The tally leaves candidates at 0, so the number taken before the early return is put back.
    tally.candidates = counts.candidates;
    return tally;
}

} // namespace FourAxisFinishing
