#pragma once
// What the mesh-contour operations read of scene meshes: the transform into
// the active coordinate system, the triangles of model meshes flattened onto
// its XY plane, and the outline of a line mesh. Reading only: nothing here
// changes a mesh or the scene.

#include "Aabb.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <optional>
#include <vector>

class Mesh;
class Scene;

namespace MeshContours {

// inverse(C) for the active coordinate-system node C; empty without a scene
// or without an active node.
std::optional<glm::mat4> activeCoordinateInverse(Scene* scene);

// The corners (x, y), three per triangle, of the model meshes (kinds 1 and
// 1024) of the subtree, depth first. Each position p becomes
// toCoordinate * world * (p, 1) when `toCoordinate` is given, else it is
// taken as stored. A STEP model mesh with a face selection gives only the
// triangles whose three vertices lie on selected faces. `box` grows by the
// 3D corners of every triangle taken. An index list that is not a multiple
// of three or an index beyond the positions throws std::out_of_range, and
// then `box` is unchanged.
std::vector<glm::dvec2> flatTriangles(Mesh* root, glm::AABB& box, const glm::mat4* toCoordinate);

// The same for the visible model meshes only, without face selection,
// always mapped: empty when `root` or one of its ancestors is hidden; a
// hidden mesh hides its subtree.
std::vector<glm::dvec2> visibleFlatTriangles(Mesh* root, glm::AABB& box,
                                             const glm::mat4& toCoordinate);

// The outline of the last line mesh (kind 2 with vertices) of the subtree in
// depth-first order, its children not searched: the vertices in stored
// order, mapped as above when `toCoordinate` is given, with consecutive
// exact repeats dropped, so segment pairs read back as a chain. Empty when
// no line mesh is found.
std::vector<glm::dvec2> lineMeshOutline(Mesh* root, const glm::mat4* toCoordinate);

// Whether the mesh is a model mesh whose triangles the contours read.
bool isModelKind(int kind);

// Whether a STEP model mesh restricts its triangles to selected faces, and
// whether one triangle (by vertex index) passes that restriction.
bool hasFaceSelection(const Mesh& mesh);
bool onSelectedFaces(const Mesh& mesh, unsigned i0, unsigned i1, unsigned i2);

} // namespace MeshContours
