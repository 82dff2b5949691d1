#pragma once
// The lower edge lines of already chamfered STEP models, which the 3D
// chamfer generator asks for through PathGenerator::chamferDownLines (the
// engine knows no scene facade, so the Design page installs this on the
// bound workspace's generator). Works on the bound workspace's scene
// through the facade. Main thread only.

#include "geometry/Aabb.h"

#include <vector>

class Mesh;
class WorkspaceServices;

// For each selected STEP model, in selection order, and each of its picked
// face units (the walls of a closed hole together, any other face alone;
// the whole model when none is picked): collects the line below the unit
// and appends the unit's world box to `boxes` (which is never cleared)
// once per line, so lines and boxes pair up, and the unit's chamfer width
// across from its line to `widths` the same way. The model's face choice is
// the same afterwards. The lines are new meshes outside the scene: the
// caller owns them.
std::vector<Mesh*> collectChamferDownLines(std::vector<glm::AABB>& boxes,
                                           std::vector<float>& widths);

// Installs collectChamferDownLines on the workspace's generator, when it
// has one.
void installChamferDownLines(WorkspaceServices& workspace);
