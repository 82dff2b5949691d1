#pragma once
// What the pocket-roughing analyses share about the selected objects: the
// main scene, ids resolved to meshes, meshes grouped by the top-level model
// object that owns them, and boxes and stock in the active frame.

#include "geometry/Aabb.h"

#include <string>
#include <vector>

class Mesh;
class Scene;

namespace PocketRoughObjects {

// The main scene of the installed view; null without either.
Scene* mainScene();

// The meshes of the main scene the ids name, one per id found, in id
// order: a repeated id gives its mesh twice, an unknown id nothing, so a
// caller compares the lengths to learn whether every id resolved.
std::vector<Mesh*> resolveObjectMeshes(const std::vector<std::string>& ids);

// The ancestor directly below the topmost node (a coordinate-system node
// in the scene); the mesh itself when it has no parent or its parent is
// topmost. Null for null.
Mesh* rootObjectOf(Mesh* mesh);

// One group per root object in order of its first appearance, each in
// input order; nulls and repeated meshes are passed over.
std::vector<std::vector<Mesh*>> groupMeshesByRootObject(const std::vector<Mesh*>& meshes);

// The extent of the plain and STEP model meshes of the root's tree in the
// active frame; empty without an active coordinate-system node.
void buildCompleteModelBoundsInCurrentCoordinate(Scene* scene, Mesh* root, glm::AABB& box);

// The stock box (the scene's "grid" mesh) in the active frame, taken as
// the workspace's stock queries take it; empty without either.
glm::AABB stockBoxInCurrentCoordinate(Scene* scene);

} // namespace PocketRoughObjects
