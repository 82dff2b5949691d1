#pragma once
// What the workspace facade is handed when it is made, and what it hands
// each of its collaborators when it makes them (Interaction's constructor):
// answers from the workspace whose services are bound for the commands
// (its scene, its image tracer, its floor grid's box), from the view the
// facade holds (the gizmo, picking, files, pictures, the background) and
// from the view's own workspace (its engines and click state), each asked
// when it is used, since the view is made after the facade and may be made
// again. This is the one place the facade's and the collaborators' inputs
// reach the bound services and the view's workspace; a facade or
// collaborator made elsewhere, as in a test, is handed answers of its own.

#include "workspace/SceneExport.h"
#include "workspace/SceneSelection.h"
#include "workspace/SceneStockFit.h"
#include "workspace/TabClickPlacement.h"
#include "workspace/ToolpathGeneration.h"
#include "workspace/WorkspaceReach.h"

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

class ImageProgress;
class PathGenerator;
class Scene;
class WorkspaceServices;
class WorkspaceView;
enum class LoadFormat;

namespace facadereach {

// The bound workspace: its scene, its image tracer, its floor grid's box.
WorkspaceServices& workspace();
Scene* scene();
ImageProgress* imageProgress();
glm::AABB gridBox();

// What the view `view` answers (the idle view's nothing while it gives
// none): its 2.5D generator, its background, its file reading.
Reach<PathGenerator> pathGenerator(Reach<WorkspaceView> view);
std::function<void(const glm::vec3&)> paintBackground(Reach<WorkspaceView> view);
std::function<std::vector<std::string>(const std::wstring&, LoadFormat, bool)>
openFile(Reach<WorkspaceView> view);

// The view's gizmo and picking, for the selection and the fits.
SceneSelection::View selectionView(Reach<WorkspaceView> view);
SceneStockFit::Gizmo stockFitGizmo(Reach<WorkspaceView> view);

// The view's own workspace: its generators, its click state, its pictures
// (the view's, and the thumbnail its workspace draws).
PathGenerator* viewPathGenerator();
ToolpathGeneration::Engines generationEngines();
TabClickPlacement::Clicks viewClicks();
SceneExport::View exportView(Reach<WorkspaceView> view);

} // namespace facadereach
