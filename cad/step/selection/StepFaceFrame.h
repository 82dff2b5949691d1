#pragma once
// The frame the current face records of a STEP model mesh live in: the
// active coordinate system of the main scene, so that "up" is that
// system's +Z. Only without an active system is it the world.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class Mesh;

namespace StepFaceSelection {

struct StepFaceFrame
{
    // inverse(active system's world matrix) x mesh world matrix; the mesh's
    // world matrix alone without an active system.
    glm::mat4 modelToFrame{1.0f};
    glm::mat4 frameToModel{1.0f};
    // The frame's +Z in model coordinates; (0, 0, 1) when it has no length.
    glm::vec3 frameUpInModel{0.0f, 0.0f, 1.0f};
};

// Brings the world matrices of the mesh's ancestors, root first, and its
// own up to date; nothing for null.
void syncTransformChain(Mesh* mesh);

// The frame of the mesh in the main scene; a null mesh counts as placed at
// the world origin.
StepFaceFrame computeStepFaceFrame(Mesh* mesh);

} // namespace StepFaceSelection
