#pragma once
// Where the meshes of an opened file go: under the active coordinate system,
// flat content lifted onto the work area when asked. Shared by every
// workspace that answers WorkspaceServices::open, so they place alike.

#include <string>
#include <vector>

class Mesh;
class Scene;

// Hangs each mesh below the active coordinate system (without one it stays
// with the scene's unsaved helpers rather than be lost) and returns the
// uuids in order; null meshes are skipped. With `lift`, every mesh that is
// not a model, a STEP model or STEP edges is raised by half the height of
// the floor grid ("grid"). The scene owns the meshes afterwards.
std::vector<std::string> addOpenedMeshes(Scene& scene, const std::vector<Mesh*>& meshes, bool lift);
