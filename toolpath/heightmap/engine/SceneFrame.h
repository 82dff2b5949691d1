#pragma once
// What the engine reads of the scene its generator hands it: the current
// coordinate system and the stock box. Without a scene or a current
// coordinate-system node the world frame is used; without a "grid" mesh
// the stock box is empty.

#include "geometry/Aabb.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class Mesh;
class Scene;

namespace fbvh {

// inverse(C), C the world matrix of the current coordinate-system node.
glm::mat4 worldToCoordinate(Scene* scene);
// The world position of that node (zero without one).
glm::vec3 coordinateOrigin(Scene* scene);
// The world box of the scene's "grid" mesh: the stock.
glm::AABB stockBox(Scene* scene);

} // namespace fbvh
