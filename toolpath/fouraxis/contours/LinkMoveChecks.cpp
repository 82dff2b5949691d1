/*
 * Decides whether a straight move between two poses can stand as it is. CheckLinkMove first
 * refuses moves that are too long or turn too far for the collision model, then sweeps the model,
 * and on request tests the layer's obstacle contours. The contour tests project onto the layer's u
 * and v axes, where the tool becomes a segment and plain 2D crossing and containment tests apply.
 * All of them read the shared LinkContext and change nothing in it.
 */
#include "toolpath/fouraxis/contours/LinkMoveChecks.h"

#include "toolpath/fouraxis/contours/SlerpDirection.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisContours {
namespace {

constexpr float kLinkTwoDegrees = 0.034906585f;
constexpr float kLinkMaxTurnCos = 0.9961947f; // cos 5°
constexpr float kLinkMaxLength = 2.0f;

float crossLink(const glm::vec2& a, const glm::vec2& b)
{
    return a.x * b.y - a.y * b.x;
}

bool inWidenedBox(const glm::vec2& x, const glm::vec2& a, const glm::vec2& b, float eps)
{
    return x.x >= std::min(a.x, b.x) - eps && x.x <= std::max(a.x, b.x) + eps &&
           x.y >= std::min(a.y, b.y) - eps && x.y <= std::max(a.y, b.y) + eps;
}

glm::vec2 planar(const LinkContext& context, const glm::vec3& p)
{
    return {glm::dot(context.u, p), glm::dot(context.v, p)};
}

// The index j % n adds the closing edge from the last point back to the first, so contours need
// not repeat their first point.
bool segmentTouchesContour(const glm::vec2& s, const glm::vec2& e,
                           const std::vector<glm::vec2>& contour)
{
    const std::size_t n = contour.size();
    for (std::size_t j = 1; j <= n; ++j)
        if (ClassifySegmentIntersection(s, e, contour[j - 1], contour[j % n]) != 0)
            return true;
    return false;
}

glm::vec3 unitOr(const glm::vec3& d, const glm::vec3& fallback)
{
    // A direction too short to normalise would give NaN components, so the fallback takes its
    // place.
    return glm::dot(d, d) <= 1e-12f ? fallback : glm::normalize(d);
}

} // namespace

bool LinkSweepClear(const LinkContext& context, const PipelinePose& a, const PipelinePose& b)
{
    if (!context.hasModel())
        return true;
    // One rapid pose is enough to turn off the sweep about the ball centre.
    const bool ballCentre = a.rapid == 0 && b.rapid == 0;
    return context.mesh->PlanningSweepClear(*context.tool, PlanningPoseOf(context, a),
                                            PlanningPoseOf(context, b), ballCentre,
                                            context.fast ? 64 : 1024);
}

int ClassifySegmentIntersection(const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& q0,
                                const glm::vec2& q1)
{
    // The cross products below grow with the product of both lengths, so the tolerance grows with
    // the square of the longer one. Segments up to 1 long get 1e-5, and a segment 10 long gets
    // 1e-3.
    const float m = std::max({1.0f, glm::length(p1 - p0), glm::length(q1 - q0)});
    const float eps = 1e-5f * m * m;
    const float d1 = crossLink(p1 - p0, q0 - p0);
    const float d2 = crossLink(p1 - p0, q1 - p0);
    const float d3 = crossLink(q1 - q0, p0 - q0);
    const float d4 = crossLink(q1 - q0, p1 - q0);
    const auto opposite = [eps](float x, float y) {
        return (x > eps && y < -eps) || (x < -eps && y > eps);
    };
    // Each segment must have its ends clearly on opposite sides of the other; an end within eps of
    // the line counts as a touch at most.
    if (opposite(d1, d2) && opposite(d3, d4))
        return 2;
    // A cross product near zero only puts the end on the infinite line; the widened box then
    // checks that it also lies along the segment.
    if ((std::fabs(d1) <= eps && inWidenedBox(q0, p0, p1, eps)) ||
        (std::fabs(d2) <= eps && inWidenedBox(q1, p0, p1, eps)) ||
        (std::fabs(d3) <= eps && inWidenedBox(p0, q0, q1, eps)) ||
        (std::fabs(d4) <= eps && inWidenedBox(p1, q0, q1, eps)))
        return 1;
    return 0;
}

bool PointInLinkContour(const glm::vec2& point, const std::vector<glm::vec2>& contour)
{
    bool inside = false;
    const std::size_t n = contour.size();
    for (std::size_t j = 0; j < n; ++j) {
        const glm::vec2& a = contour[j == 0 ? n - 1 : j - 1];
        const glm::vec2& b = contour[j];
        // The strict comparison on both ends counts a vertex at the ray's height for one of its
        // two edges only. It also skips horizontal edges, which would otherwise divide by almost
        // nothing.
        if ((point.y < a.y) != (point.y < b.y) &&
            b.x + (point.y - b.y) * (a.x - b.x) / (a.y - b.y + 1.1920929e-7f) > point.x)
            inside = !inside;
    }
    return inside;
}

bool LinkToolHitsContours(const LinkContext& context, const glm::vec3& p, const glm::vec3& d)
{
    if (context.contours2D.empty() || context.toolLength <= 1e-4f)
        return false;
    const glm::vec3 dir = unitOr(d, context.layerNormal);
    const glm::vec2 s = planar(context, p);
    const glm::vec2 e = planar(context, p + context.toolLength * dir);
    for (const std::vector<glm::vec2>& contour : context.contours2D)
        if (PointInLinkContour(s, contour) || PointInLinkContour(e, contour) ||
            segmentTouchesContour(s, e, contour))
            return true;
    return false;
}

bool LinkMoveHitsContours(const LinkContext& context, const PipelinePose& a, const PipelinePose& b)
{
    // Without contours or a usable tool length there is no segment to test, so the move counts as
    // clear.
    if (context.contours2D.empty() || context.toolLength <= 1e-4f)
        return false;
    const glm::vec3 dA = unitOr(a.toolDirection, context.layerNormal);
    const glm::vec3 dB = unitOr(b.toolDirection, dA);
    // A move 0.25 long gives ceil(2.5) = 3 steps, sampled at 1/3 and 2/3. Shorter moves and a NaN
    // length fall back to 2 steps, which tests the middle.
    float n = std::ceil(glm::length(b.position - a.position) / 0.1f);
    if (!(n >= 3.0f))
        n = 2.0f;
    n = std::max(n,
                 std::ceil(std::acos(std::clamp(glm::dot(dA, dB), -1.0f, 1.0f)) / kLinkTwoDegrees));
    const std::int64_t steps = LinkStepCount(n);
    // Both end poses are left out, so a tool that already touches a contour at an end does not
    // refuse the move by itself.
    for (std::int64_t i = 1; i < steps; ++i) {
        const float t = float(i) / float(steps);
        const glm::vec3 p = (1.0f - t) * a.position + t * b.position;
        if (LinkToolHitsContours(context, p, SlerpDirection(dA, dB, t)))
            return true;
    }
    return false;
}

std::uint16_t CheckLinkMove(const LinkContext& context, const PipelinePose& a,
                            const PipelinePose& b)
{
    // These limits of 5 degrees and 2 units apply only with a model. A move beyond them returns at
    // once, so the crossing bit is not worked out for it.
    if (context.hasModel()) {
        const glm::vec3 dA = unitOr(a.toolDirection, context.layerNormal);
        const glm::vec3 dB = unitOr(b.toolDirection, dA);
        if (glm::dot(dA, dB) < kLinkMaxTurnCos ||
            glm::length(b.position - a.position) > kLinkMaxLength)
            return kLinkBlocked;
    }
    const bool clear = LinkSweepClear(context, a, b);
    if (!context.contourChecks || context.obstacleContours == nullptr)
        return clear ? 0 : kLinkBlocked;

    bool crosses = false;
    const float length = glm::length(b.position - a.position);
    // One link step is cut off at each end, because the ends may lie on a contour. With a step of
    // 0.05 and a length of 1, the part from 0.05 to 0.95 is tested. Moves of up to two steps get
    // 0.5, which skips this test.
    const float f = length > 2.0f * context.linkStep ? context.linkStep / length : 0.5f;
    if (f < 0.5f && !context.contours2D.empty()) {
        const glm::vec3 s = a.position + f * (b.position - a.position);
        const glm::vec3 e = a.position + (1.0f - f) * (b.position - a.position);
        const glm::vec2 s2 = planar(context, s), e2 = planar(context, e);
        const std::int64_t k =
            LinkStepCount(glm::length(e2 - s2) / std::max(1e-4f, context.linkStep));
        for (std::int64_t i = 0; i <= k && !crosses; ++i) {
            const glm::vec2 q = s2 + (float(i) / float(k)) * (e2 - s2);
            // The segment always starts at s2 and grows with each sample, so an edge between two
            // samples is found as well.
            for (const std::vector<glm::vec2>& contour : context.contours2D)
                if (PointInLinkContour(q, contour) || segmentTouchesContour(s2, q, contour)) {
                    crosses = true;
                    break;
                }
        }
    }
    // The two bits are independent, so a blocked move that also crosses a contour returns 257.
    const std::uint16_t crossBit = crosses ? kLinkCrossesContours : 0;
    if (!clear || LinkMoveHitsContours(context, a, b))
        return std::uint16_t(kLinkBlocked + crossBit);
    return crossBit;
}

} // namespace FourAxisContours
