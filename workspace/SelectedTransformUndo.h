#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <optional>

class Mesh;
class Scene;

// Moves every selected mesh to the world matrix `newWorld` gives it (none:
// the mesh stays) as one undoable step, then rebinds the gizmo with
// `rebindGizmo` (when given). Nothing is recorded when no mesh moved.
void transformSelectedWithUndo(Scene* scene,
                               const std::function<std::optional<glm::mat4>(Mesh&)>& newWorld,
                               const std::function<void()>& rebindGizmo);
