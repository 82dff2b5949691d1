#pragma once
// The orientation classes and blocker rules both top-shading computations
// share, so that they agree on which hits shade a face.

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceOrientation.h"

#include <cstdint>
#include <vector>

namespace StepFaceSelection {

// One face as the shading rules see it.
struct ShadingFaceClass
{
    FaceOrientationClass orientation = otherOrientation;
    bool cylindricalWall = false; // a cylinder, or a cone below the cone limit
    bool plane = false;
};

// `frameRecord` gives the orientation (its axis in the active frame),
// `modelRecord` the kind; a cone at or beyond `coneAngleDeg` is other.
ShadingFaceClass classifyShadingFace(const StepFaceRecord& frameRecord,
                                     const StepFaceRecord& modelRecord, double verticalAngleDeg,
                                     double coneAngleDeg);

// Whether B is dropped as a whole as a blocker of S: a wall never shades a
// wall, an adjacent floor or blend never shades a cylindrical wall, and an
// adjacent face never shades a plane wall.
bool dropsBlockerFace(const ShadingFaceClass& s, const ShadingFaceClass& b, int32_t bKind,
                      bool adjacent);

// Whether a hit on edge blend B at `distance` above a plane wall S is
// dropped: within max(blend size + 1, 3).
bool dropsBlendHitAt(const ShadingFaceClass& s, const ShadingFaceClass& b,
                     const StepFaceRecord& bRecord, double distance);

// The model records with their axes turned into the frame, for the classes.
std::vector<StepFaceRecord> recordsAxesInFrame(const std::vector<StepFaceRecord>& records,
                                               const glm::mat4& modelToFrame);

} // namespace StepFaceSelection
