/*
 * Joins the non-empty pose segments of one layer into layer.path as a closed loop. The connecting
 * function resets the path and two counters, gathers limits, frame and obstacles into a link
 * context, and picks the segments to leave out. It then alternates a planned link with the poses
 * of the next segment, and finishes with a link back to the first pose. The context points at the
 * layer, so both steps extend the same path, and each pose is judged against the path's current
 * end. That makes the call order part of the result.
 */
#include "toolpath/fouraxis/contours/LayerConnection.h"

#include "toolpath/fouraxis/contours/LinkMoveChecks.h"
#include "toolpath/fouraxis/contours/SegmentLinks.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisContours {
namespace {

// Lower limit for the cosine between two tool directions; a smaller value means the turn is larger
// than 5°.
constexpr float kSegmentMaxTurnCos = 0.9961947f; // cos 5°

// Compares without a tolerance, because it asks whether the path still ends on the very pose the
// segment holds, not on one close to it.
bool exactlyEqual(const PipelinePose& a, const PipelinePose& b)
{
    return a.position == b.position && a.toolDirection == b.toolDirection;
}

// Sums the straight distances between positions; changes of tool direction add nothing. A segment
// with one pose has length 0 and so counts as short.
float segmentLength(const std::vector<PipelinePose>& segment)
{
    float length = 0.0f;
    for (std::size_t i = 1; i < segment.size(); ++i)
        length += glm::length(segment[i].position - segment[i - 1].position);
    return length;
}

LinkContext makeContext(MdsLayer& layer, const std::vector<std::vector<glm::vec3>>* obstacles,
                        const MdsLayerSet& header, const LayerFrame& frame, bool contourChecks,
                        bool forceDetour, float spacing, float toolLength, float safeRadius,
                        std::shared_ptr<const ToolCollision::Mesh> mesh, const ToolGeometry* tool,
                        bool fast)
{
    LinkContext c;
    c.layer = &layer;
    c.mesh = std::move(mesh);
    c.tool = tool;
    c.fast = fast;
    c.contourChecks = contourChecks;
    c.forceDetour = forceDetour;
    c.obstacleContours = obstacles;
    c.u = frame.u;
    c.v = frame.v;
    c.layerNormal = glm::normalize(glm::cross(frame.u, frame.v));
    // A slice normal of almost zero length cannot be normalized, so the frame's own normal stands
    // in.
    c.axisDirection = glm::dot(header.sliceNormal, header.sliceNormal) <= 1e-12f
                          ? c.layerNormal
                          : glm::normalize(header.sliceNormal);
    c.rotation = header.rotation;
    c.translation = header.translation;
    // For a rotation R and translation t this is the point that R·p + t sends to the origin.
    c.axisPoint = -(glm::transpose(header.rotation) * header.translation);
    c.toolLength = toolLength;
    // With a spacing of 0.5 the link step is capped at 0.2, the leg step is raised to 1 and the
    // short length is 2.5. With 0.01 they are 0.05, 1 and 1.
    c.linkStep = std::clamp(spacing, 0.05f, 0.2f);
    c.legStep = std::max(spacing, 1.0f);
    c.shortLength = std::max(1.0f, 5.0f * spacing);
    c.safeRadius = safeRadius;
    if (obstacles != nullptr)
        for (const std::vector<glm::vec3>& contour : *obstacles) {
            // Contours with fewer than three points are skipped, so an index into contours2D need
            // not match the index in the obstacle list.
            if (contour.size() < 3)
                continue;
            std::vector<glm::vec2> planar;
            planar.reserve(contour.size());
            for (const glm::vec3& p : contour)
                planar.emplace_back(glm::dot(c.u, p), glm::dot(c.v, p));
            c.contours2D.push_back(std::move(planar));
        }
    return c;
}

// Positions of the order list to drop: stretches of short segments whose
// links to both neighbours fail, bounded by kept positions.
std::vector<bool> prunedPositions(const LinkContext& context, const MdsLayer& layer,
                                  const std::vector<std::size_t>& order)
{
    const std::size_t n = order.size();
    std::vector<bool> dropped(n, false);
    std::vector<float> length(n);
    std::vector<bool> candidate(n, false);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t s = order[k];
        length[k] = segmentLength(layer.segments[s]);
        // A segment with a negative contour number is never a candidate, however short it is.
        if (s < layer.segmentContours.size() && layer.segmentContours[s] < 0)
            continue;
        // Written as a negation so that a NaN length also rules the segment out.
        if (!(length[k] <= context.shortLength))
            continue;
        // Neighbours wrap round because the path is closed: with n = 3, position 0 has position 2
        // before it.
        const std::vector<PipelinePose>& previous = layer.segments[order[(k + n - 1) % n]];
        const std::vector<PipelinePose>& next = layer.segments[order[(k + 1) % n]];
        const std::vector<PipelinePose>& self = layer.segments[s];
        // A non-zero check result counts as a failed link. One working link, on either side, is
        // enough to keep the segment.
        candidate[k] = CheckLinkMove(context, previous.back(), self.front()) != 0 &&
                       CheckLinkMove(context, self.back(), next.front()) != 0;
    }
    // If every position is a candidate, no kept position bounds a stretch, so nothing is dropped.
    const auto firstKept = std::find(candidate.begin(), candidate.end(), false);
    if (firstKept == candidate.end())
        return dropped;
    const std::size_t start = std::size_t(firstKept - candidate.begin());
    // Walk once round from just after the first kept position.
    std::vector<std::size_t> stretch;
    float stretchLength = 0.0f;
    const auto closeStretch = [&]() {
        // A stretch goes only if its total length is at most three short lengths and at least two
        // positions lie outside it. With n = 5, a stretch of 3 may go but one of 4 stays.
        if (!stretch.empty() && stretchLength <= 3.0f * context.shortLength &&
            stretch.size() + 2 <= n)
            for (const std::size_t k : stretch)
                dropped[k] = true;
        stretch.clear();
        stretchLength = 0.0f;
    };
    // Starting after a kept position keeps a stretch whole across the end of the list. With n = 5,
    // candidates 4 and 0 and start 1, the walk visits 2, 3, 4, 0, 1 and collects 4 and 0 together.
    // The last step returns to start, which closes any open stretch.
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t k = (start + step) % n;
        if (candidate[k]) {
            stretch.push_back(k);
            stretchLength += length[k];
        } else {
            closeStretch();
        }
    }
    closeStretch();
    return dropped;
}

} // namespace

void AppendSegmentPoses(LinkContext& context, const std::vector<PipelinePose>& segment,
                        std::size_t firstIndex, bool segmentFlag)
{
    MdsLayer& layer = *context.layer;
    for (std::size_t i = firstIndex; i < segment.size(); ++i) {
        const PipelinePose& pose = segment[i];
        // An earlier verdict on a move holds only if the path ends exactly on the pose before it.
        // A directly linked pose then passes by itself; otherwise the segment flag vouches for it,
        // except for adjusted poses in fast mode.
        if (i > 0 && !layer.path.empty() && exactlyEqual(layer.path.back(), segment[i - 1]) &&
            (pose.directLinked != 0 || (segmentFlag && !(context.fast && pose.adjusted != 0)))) {
            ++layer.reusedChainEdges;
            AppendPathPose(layer, pose);
            continue;
        }
        // The first pose of an empty path has no move to test, and without checks or obstacles
        // each pose is taken as it is.
        if (!context.contourChecks || context.obstacleContours == nullptr || layer.path.empty()) {
            AppendPathPose(layer, pose);
            continue;
        }
        // Copied, because the path it comes from grows during the calls below.
        const PipelinePose last = layer.path.back();
        if (context.hasModel()) {
            const glm::vec3 d0 = glm::normalize(last.toolDirection);
            const glm::vec3 d1 = glm::normalize(pose.toolDirection);
            // With a model, a turn above 5° goes to the planner without a sweep test. A turn of 6°
            // has cosine 0.9945 and takes this branch.
            if (glm::dot(d0, d1) < kSegmentMaxTurnCos) {
                PlanSegmentLink(context, last, pose);
                continue;
            }
        }
        if (LinkSweepClear(context, last, pose))
            AppendPathPose(layer, pose);
        else
            PlanSegmentLink(context, last, pose);
    }
}

void ConnectLayerSegments(MdsLayer& layer,
                          const std::vector<std::vector<glm::vec3>>* obstacleContours,
                          const MdsLayerSet& header, const LayerFrame& frame, bool contourChecks,
                          bool forceDetour, float spacing, float toolLength, float safeRadius,
                          std::shared_ptr<const ToolCollision::Mesh> mesh, const ToolGeometry* tool,
                          bool fast)
{
    // Reset before the early returns, so a layer without poses ends with an empty path and not
    // with a stale one.
    layer.path.clear();
    layer.reusedChainEdges = 0;
    layer.safetyRetracts = 0;
    if (layer.segments.empty())
        return;
    LinkContext context =
        makeContext(layer, obstacleContours, header, frame, contourChecks, forceDetour, spacing,
                    toolLength, safeRadius, std::move(mesh), tool, fast);
    // Holds indices of non-empty segments only; the front() and back() calls here and in the
    // pruning rely on that.
    std::vector<std::size_t> order;
    for (std::size_t s = 0; s < layer.segments.size(); ++s)
        if (!layer.segments[s].empty())
            order.push_back(s);
    if (order.empty())
        return;

    std::vector<bool> dropped(order.size(), false);
    if (contourChecks && obstacleContours != nullptr && order.size() >= 3)
        dropped = prunedPositions(context, layer, order);
    // Never empty: pruning leaves at least two positions, and without pruning the whole order list
    // is kept.
    std::vector<std::size_t> kept;
    for (std::size_t k = 0; k < order.size(); ++k)
        if (!dropped[k])
            kept.push_back(order[k]);

    // The flag list may be shorter than the segment list; a missing flag reads as false.
    const auto flagOf = [&layer](std::size_t s) {
        return s < layer.segmentFlags.size() && layer.segmentFlags[s];
    };
    AppendSegmentPoses(context, layer.segments[kept.front()], 0, flagOf(kept.front()));
    for (std::size_t k = 1; k < kept.size(); ++k) {
        const std::vector<PipelinePose>& segment = layer.segments[kept[k]];
        PlanSegmentLink(context, layer.segments[kept[k - 1]].back(), segment.front());
        // Starts at pose 1 because the link just planned already ends on pose 0.
        AppendSegmentPoses(context, segment, 1, flagOf(kept[k]));
    }
    // Closes the loop. With a single kept segment this links its last pose to its own first.
    PlanSegmentLink(context, layer.segments[kept.back()].back(),
                    layer.segments[kept.front()].front());
    // Dropped segments are emptied, not erased, so indices into segmentContours and segmentFlags
    // still match.
    for (std::size_t k = 0; k < order.size(); ++k)
        if (dropped[k])
            layer.segments[order[k]].clear();
}

} // namespace FourAxisContours
