#pragma once
// The move from the end of one stretch of a layer path to the start of the
// next: the engine's local link (fast mode), a direct cutting move, a lifted
// detour whose lift is searched between 1/16 and the full safe retract, or
// a full retract over a safety cylinder around the rotary axis, which never
// fails. Every inserted pose goes through AppendPathPose; the last one
// stands for the target.

#include "toolpath/fouraxis/contours/LinkContext.h"

namespace FourAxisContours {

void PlanSegmentLink(LinkContext& context, PipelinePose a, const PipelinePose& b);

// The poses of a straight cutting move after a up to and including b's
// position; a tapered ball turning about its ball centre keeps that centre
// on the straight line.
void AppendInterpolatedMove(LinkContext& context, const PipelinePose& a, const PipelinePose& b,
                            float step);

// Where the ray from p along d reaches radius r from the axis through m (in
// the layer plane of u, v); p itself when it never does going forwards.
glm::vec3 SafeCylinderExit(const glm::vec3& p, const glm::vec3& d, const glm::vec3& m, float r,
                           const glm::vec3& u, const glm::vec3& v);

// Whether lifting both ends the fraction t of the way to their cylinder
// exits gives a clear detour.
bool LiftedDetourClear(const LinkContext& context, const PipelinePose& a, const glm::vec3& aFar,
                       const glm::vec3& dA, const PipelinePose& b, const glm::vec3& bFar,
                       const glm::vec3& dB, float t);

// No tool segment along the straight leg (its start excluded) touches the
// obstacle contours.
bool LiftLegClear(const LinkContext& context, const glm::vec3& from, const glm::vec3& to,
                  const glm::vec3& d);

} // namespace FourAxisContours
