#pragma once
// Destroying the meshes a scene retired: never one that is back in the
// scene's trees (an undone deletion put it there) or one that a list of
// still-held meshes names.

#include <vector>

class Mesh;
class Scene;

// Destroys every retired mesh that is neither in the scene's trees nor in
// `held`, each once, and keeps the rest retired.
void destroyRetiredMeshes(Scene& scene, const std::vector<Mesh*>& held);
