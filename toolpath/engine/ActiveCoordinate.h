#pragma once
// The active work coordinate system of a scene as the engine's builders
// use it. A scene without one (no node with the active id) counts as the
// world: the identity, and new meshes go to the scene root.

#include <glm/mat4x4.hpp>

class Mesh;
class Scene;

namespace OffsetEngine {

// The world matrix of the active coordinate-system node; the identity when
// there is none.
glm::mat4 activeCoordinateMatrix(Scene& scene);

// Hangs the mesh under the active node, or adds it at the scene root when
// there is none; the scene owns it either way.
void addToActiveCoordinate(Scene& scene, Mesh* mesh);

} // namespace OffsetEngine
