#pragma once
// The preview of a computed four-axis operation: one toolpath mesh per stage
// that has display segments, replacing the meshes of the operation's
// previous calculation.

#include "toolpath/fouraxis/GCodeJob.h"

#include <vector>

class AxisNodeMesh;
class RotationV4DPath;
class Scene;

namespace FourAxisDriver {

// Builds the stage meshes (grey rapids, blue cuts; named after the
// operation and the stage number; shown as the operation is) under `node`,
// or in the scene layer "Geometry" without one; then removes and frees the
// meshes of the operation's old toolpath map and stores the new map (key 0
// rough, 1 middle, 2 finish).
void replaceStageMeshes(RotationV4DPath& path, Scene& scene, AxisNodeMesh* node,
                        const Path4d::GCodeJobConfig& config,
                        const std::vector<Path4d::ToolpathLine>& lines);

} // namespace FourAxisDriver
