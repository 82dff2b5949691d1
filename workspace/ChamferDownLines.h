#pragma once
// The lower edge lines of already chamfered STEP models, which the 3D
// chamfer generator asks for through PathGenerator::chamferDownLines (the
// engine knows no scene, so the Design page installs this on the bound
// workspace's generator). Works on the scene it is handed; the installed
// answer reads the bound workspace's scene. Main thread only.

#include "geometry/Aabb.h"

#include <vector>

class Mesh;
class Scene;
class WorkspaceView;

// The regions below the picked faces of an already chamfered model, face
// unit by face unit (workspace/FaceUnitProjection.h), drawn from `scene`;
// `size` becomes the widest chamfer across from its edge.
std::vector<Mesh*> alreadyChamferedRegions(Scene& scene, Mesh* mesh, double& size);

// For each STEP model selected in `scene`, in selection order, and each of its picked
// face units (the walls of a closed hole together, any other face alone;
// the whole model when none is picked): collects the line below the unit
// and appends the unit's world box to `boxes` (which is never cleared)
// once per line, so lines and boxes pair up, and the unit's chamfer width
// across from its line to `widths` the same way. The model's face choice is
// the same afterwards. The lines are new meshes outside the scene: the
// caller owns them.
std::vector<Mesh*> collectChamferDownLines(Scene& scene, std::vector<glm::AABB>& boxes,
                                           std::vector<float>& widths);

// collectChamferDownLines on the bound workspace's scene; nothing without
// one.
std::vector<Mesh*> boundChamferDownLines(std::vector<glm::AABB>& boxes, std::vector<float>& widths);

// Installs boundChamferDownLines on the workspace's generator, when it has
// one.
void installChamferDownLines(WorkspaceView& workspace);
