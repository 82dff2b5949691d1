#pragma once
// The scene nodes the creation commands attach to: the active coordinate
// system, the current drawing layer and the current model layer, each
// looked up when the command runs (a node that is gone is simply null), and
// the hub notice that the project's model layers changed.

#include <glm/mat4x4.hpp>

class Mesh;
class Scene;

namespace creation {

// The active coordinate-system node, or null.
Mesh* activeCoordinateNode(Scene* scene);
// The scene's current drawing-layer node, or null.
Mesh* currentLayerNode(Scene* scene);
// The node of the scene's current model layer, or null.
Mesh* currentModelLayerNode(Scene* scene);
// The world matrix from the chain of local matrices, so a stale cached
// world matrix of an ancestor cannot leak in.
glm::mat4 worldMatrixOf(const Mesh* mesh);
// Gives the mesh this world matrix and brings its whole subtree in step,
// so the bounds of a group are right at once.
void setWorldMatrix(Mesh* mesh, const glm::mat4& world);
// A STEP model carrying face data: the group a STEP file was read into
// (it picks its children one by one) or a face mesh with face records.
bool isStepModelWithFaceData(const Mesh* mesh);
// The layer-list-changed signal.
void notifyModelLayersChanged();

} // namespace creation
