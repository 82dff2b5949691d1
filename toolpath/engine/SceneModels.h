#pragma once
// The scene's 3D models as the engine's ray casts see them.

#include <vector>

class Mesh;
class Scene;

namespace OffsetEngine {

// Every model and STEP model mesh with a geometry under any of the scene's
// coordinate systems (not only the active one), node by node in layer
// order, each tree depth first. Empty without a coordinate system.
std::vector<Mesh*> all3DModelMeshes(Scene& scene);

} // namespace OffsetEngine
