#pragma once
// How two faces of a STEP model relate when a selection grows or faces are
// grouped: the orientation class of a face in the active frame, parallel
// directions, faces of one curved surface, and the test whether a
// neighbour may join a group started at a seed face.

#include "cad/step/StepFaceCache.h"

#include <glm/vec3.hpp>

#include <cstdint>

struct StepFaceSimilarityConfig;

namespace StepFaceSelection {

enum FaceOrientationClass : int32_t {
    horizontalPlane = 0,  // normal within about 0.81 degrees of Z
    verticalWall = 1,     // plane normal near XY, or axis near Z
    otherOrientation = 2, // sloped, tilted, spheres, tori, unknown, degenerate
};

// The class under the angle tolerance `angleDegrees` (the axis-vertical
// and plane-vertical bound); a plane is horizontal within a fixed 0.9999.
FaceOrientationClass classifyStepFaceOrientation(const StepFaceRecord& record, double angleDegrees);

// Within about 15 degrees of each other, either sense; false when either
// has no length.
bool areStepDirectionsParallel(const glm::vec3& a, const glm::vec3& b);

// Both on one cylinder, sphere, cone or torus: same kind and side, radii
// (and torus major radii) within the process-wide radius ratio tolerance,
// cone angles within 0.0873 rad, parallel axes. False for null.
bool isSameStepSurface(const StepFaceRecord* a, const StepFaceRecord* b);

// The reasons canJoinStepFaceGroup gives.
namespace StepFaceJoinReason {
enum Code : int32_t {
    Joins = 0,
    FaceTest = 1,   // classes differ, or an argument is null
    SeedHeight = 2, // outside the seed's height band
};
} // namespace StepFaceJoinReason

// Whether `candidate`, a neighbour of `current`, joins the group grown from
// `seed`: equal orientation classes (a cone at least as steep as the
// vertical angle counts as other; horizontal planes also parallel), and
// with `chainWithinSeedHeight` the seed's height band. `reason`, when
// given, receives a StepFaceJoinReason.
bool canJoinStepFaceGroup(const StepFaceRecord* seed, const StepFaceRecord* current,
                          const StepFaceRecord* candidate, const StepFaceSimilarityConfig& config,
                          int32_t* reason = nullptr);

// The class the growth test gives a face: a cone whose semi-angle reaches
// `angleDegrees` is other, anything else as classifyStepFaceOrientation.
FaceOrientationClass growthOrientationClass(const StepFaceRecord& record, double angleDegrees);

// The vertical wall test of selection: not a cone as steep as the angle, a
// direction of usable length, and a cylinder, cone or other surface with its
// axis within the angle of Z, or a plane (not horizontal) with its normal
// within the angle of the XY plane. Spheres and tori never are.
bool isStepVerticalWall(const StepFaceRecord& record, double angleDegrees);

} // namespace StepFaceSelection
