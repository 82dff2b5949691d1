#pragma once
// Moves the Bottom side's PCB layers as a whole by one world-space matrix.

#include <glm/mat4x4.hpp>

class ProjectInfo;
class Scene;

// Applies `world` to the topmost meshes of every Bottom-side layer (a mesh
// listed under another listed mesh moves with it, never twice); returns
// how many meshes it moved.
int transformBottomExecutionGraphics(const ProjectInfo& project, Scene* scene,
                                     const glm::mat4& world);
