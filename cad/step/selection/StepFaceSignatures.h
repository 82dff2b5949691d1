#pragma once
// The per-face signature of a STEP model mesh that the similarity and
// fillet questions read: its surface, orientation, height range and, for a
// rounded edge, the fillet it belongs to. Built from the current face
// records (ensureCurrentStepFaceSignatures makes them current first).

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

struct StepFaceSignature
{
    int32_t faceId = 0;
    int32_t surfaceKind = 4; // 0 plane, 1 cylinder, 2 sphere, 3 cone, 5 torus, 4 other
    glm::vec3 normal{0.0f};  // active frame, not necessarily unit length
    glm::vec3 centroid{0.0f};
    double zMin = 0.0;
    double zMax = 0.0;
    int32_t group = -1;
    bool computed = false;
    int32_t filletKind = 0; // 0 not a fillet face, 1 toroidal, 2 edge blend
    double filletRadius = 0.0;
    bool filletValid = false;
    int32_t filletGroupId = 0; // 0 or below: none
};

// One signature per current face record of the mesh, in record order. A
// face of a rounded edge carries its blend role as the fillet kind; the
// radius and the valid flag come from its fillet carrier group (a chamfer
// or an unmeasured group is no valid fillet). Empty for a null mesh or one
// without current records.
std::vector<StepFaceSignature> collectStepFaceSignatures(Mesh* mesh);

} // namespace StepFaceSelection
