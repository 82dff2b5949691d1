#pragma once
// What the workspace facade is handed when it is made, and what it hands
// each of its collaborators when it makes them (Interaction's constructor):
// answers from the workspace the view has bound (WorkspaceServices for the
// scene, WorkspaceView for the rest) and from the view's own workspace (its
// engines and click state), each asked when it is used, since the view is
// made after the facade and may be made again. This is the one place the
// facade's and the collaborators' inputs reach those globals; a facade or
// collaborator made elsewhere, as in a test, is handed answers of its own.

#include "workspace/SceneExport.h"
#include "workspace/SceneSelection.h"
#include "workspace/SceneStockFit.h"
#include "workspace/TabClickPlacement.h"
#include "workspace/ToolpathGeneration.h"
#include "workspace/WorkspaceReach.h"

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class ImageProgress;
class PathGenerator;
class Scene;
class WorkspaceServices;
class WorkspaceView;
enum class LoadFormat;

namespace facadereach {

// The bound workspace: its scene, its 2.5D generator, its image tracer,
// its floor grid's box, its background and its file reading.
WorkspaceServices& workspace();
// The bound view (the gizmo, picking, files, pictures, click state), or
// null: the facade's own.
WorkspaceView* view();
Scene* scene();
PathGenerator* pathGenerator();
ImageProgress* imageProgress();
glm::AABB gridBox();
void paintBackground(const glm::vec3& colour);
std::vector<std::string> openFile(const std::wstring& path, LoadFormat format, bool lift);

// The bound workspace's gizmo and picking, for the selection and the fits.
SceneSelection::View selectionView();
SceneStockFit::Gizmo stockFitGizmo();

// The view's own workspace: its generators, its click state, its pictures.
PathGenerator* viewPathGenerator();
ToolpathGeneration::Engines generationEngines();
TabClickPlacement::Clicks viewClicks();
SceneExport::View exportView();

} // namespace facadereach
