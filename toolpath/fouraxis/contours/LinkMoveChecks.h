#pragma once
// The tests that decide whether a straight move between two poses of a layer
// path may be used unchanged: a sweep against the collision model, and the
// tool reduced to a segment against the layer's obstacle contours.

#include "toolpath/fouraxis/contours/LinkContext.h"

#include <cstdint>

namespace FourAxisContours {

// Verdict bits of CheckLinkMove; callers only tell 0 from non-zero.
constexpr std::uint16_t kLinkBlocked = 256;
constexpr std::uint16_t kLinkCrossesContours = 1;

// True without a model or tool; otherwise the planning sweep, about the ball
// centre unless a pose is rapid, with 64 samples in fast mode, else 1024.
bool LinkSweepClear(const LinkContext& context, const PipelinePose& a, const PipelinePose& b);

// Whether the tool segment from p along d (toolLength long) starts or ends
// inside an obstacle contour or touches one of its edges, in the layer plane.
bool LinkToolHitsContours(const LinkContext& context, const glm::vec3& p, const glm::vec3& d);

// The tool segment tested at the interior samples of the move, at most 0.1
// apart and 2 degrees apart in direction.
bool LinkMoveHitsContours(const LinkContext& context, const PipelinePose& a, const PipelinePose& b);

std::uint16_t CheckLinkMove(const LinkContext& context, const PipelinePose& a,
                            const PipelinePose& b);

// 0 apart, 1 touching (within a tolerance growing with the longer segment),
// 2 properly crossing.
int ClassifySegmentIntersection(const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& q0,
                                const glm::vec2& q1);

// Even-odd containment of a point in an implicitly closed contour.
bool PointInLinkContour(const glm::vec2& point, const std::vector<glm::vec2>& contour);

} // namespace FourAxisContours
