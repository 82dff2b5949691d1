#pragma once
// What the mesh-contour operations read of the scene beside the generator's
// outline collectors: the transform into the active coordinate system, and
// the kinds and face selections of the meshes whose triangles they take.
// Reading only: nothing here changes a mesh or the scene.

#include <glm/mat4x4.hpp>

#include <optional>

class Mesh;
class Scene;

namespace MeshContours {

// inverse(C) for the active coordinate-system node C; empty without a scene
// or without an active node.
std::optional<glm::mat4> activeCoordinateInverse(Scene* scene);

// Whether the mesh is a model mesh (kinds 1 and 1024) whose triangles the
// contours read.
bool isModelKind(int kind);

// Whether a STEP model mesh restricts its triangles to selected faces, and
// whether one triangle (by vertex index) passes that restriction: its three
// vertices on the selected face, or all in the list of selected faces when
// that is not empty.
bool hasFaceSelection(const Mesh& mesh);
bool onSelectedFaces(const Mesh& mesh, unsigned i0, unsigned i1, unsigned i2);

} // namespace MeshContours
