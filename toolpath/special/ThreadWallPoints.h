#pragma once
// The points of a wall picked for a 3D thread, in the active work
// coordinates: what the thread placement measures (box, farthest pair,
// circle fit) for one wall.

#include <glm/vec3.hpp>

#include <vector>

class Mesh;
class Scene;

namespace SpecialPaths {

// Empty for a null mesh or one without geometry or vertices. A STEP model
// mesh with a triangle index list gives one point per index entry, in
// order (shared corners once per triangle), keeping only vertices of its
// selected faces (committed ids >= 1 and the current one when >= 1); all
// entries when nothing is selected or the geometry has no face ids. Any
// other mesh, or a STEP mesh without indices, gives every vertex in order.
// Only the mesh itself is read, not its children.
std::vector<glm::vec3> threadWallPoints(Scene& scene, Mesh* mesh);

} // namespace SpecialPaths
