#pragma once
// Which holes of the 3D model scheme's models can still be picked: the
// objects are the meshes of the visible 3D model layers.

#include <string>
#include <vector>

struct ProjectInfo;

namespace CNC3DHolePages {

// The mesh ids of the project's visible 3D model layers, each once, in
// layer order.
std::vector<std::string> visibleModelObjects(const ProjectInfo& project);
// Whether those objects have a hole that can be picked from above. Reads
// only; the items stay as they are.
bool modelsHavePickableHoles(const ProjectInfo& project);

} // namespace CNC3DHolePages
