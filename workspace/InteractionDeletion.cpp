// Removing meshes: a layer's, an operation's toolpath and extra meshes,
// toolpath meshes no operation owns, and the selection as an undo step.
#include "workspace/Interaction.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/ModelLayerRecords.h"
#include "workspace/WorkspaceView.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/DeleteCommand.h"

#include <algorithm>

namespace {

// Takes the mesh out of every group (its first place in each) and retires
// it from the scene, which destroys it once the history and the clipboard
// that may still hold it are gone.
void removeFromGroupsAndScene(Scene& scene, Mesh* mesh)
{
    // The groups hold raw pointers, so the mesh leaves them before it is retired; a pointer left
    // behind would dangle once the mesh is destroyed.
    for (std::vector<Mesh*>& members : scene.meshGroups) {
        const auto found = std::find(members.begin(), members.end(), mesh);
        // erase needs a real element; passing end() for a group without the mesh would be
        // undefined.
        if (found != members.end())
            members.erase(found);
    }
    scene.retire(mesh);
}

void removeFoundMeshes(Scene* scene, const std::vector<std::string>& uuids)
{
    if (!scene)
        return;
    for (const std::string& uuid : uuids)
        if (Mesh* mesh = scene->getMeshById(uuid))
            removeFromGroupsAndScene(*scene, mesh);
}

// The contour meshes of 3D contours and 3D chamfers and the tab markers of
// 2D and 3D contours; empty uuids left out.
std::vector<std::string> extraMeshesOf(Paths& path)
{
    std::vector<std::string> uuids;
    const PathType type = path.getType();
    if (type == PathType::Contour3D) {
        // The cast is checked although the type already matched, so a path whose class disagrees
        // with its type adds nothing instead of being read wrongly.
        if (auto* contour = dynamic_cast<Contour3DPath*>(&path))
            uuids = contour->getContourMeshList();
    } else if (type == PathType::Chamfer3D) {
        if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(&path))
            uuids = chamfer->getContourMeshList();
    }
    // The tabs are gathered apart from the contour meshes because the kinds overlap: a 2D contour
    // gives only tabs, a 3D chamfer only contour meshes, and a 3D contour both.
    QList<support> tabs;
    if (type == PathType::Contour2D) {
        if (auto* contour = dynamic_cast<Contour2DPath*>(&path))
            tabs = contour->getSupportList();
    } else if (type == PathType::Contour3D) {
        if (auto* contour = dynamic_cast<Contour3DPath*>(&path))
            tabs = contour->getSupportList();
    }
    for (const support& tab : tabs)
        uuids.push_back(tab.idmesh);
    // remove shifts the kept uuids forward and erase cuts the tail, so "a", empty, "b" becomes
    // "a", "b" in the same order.
    uuids.erase(std::remove(uuids.begin(), uuids.end(), std::string()), uuids.end());
    return uuids;
}

bool anyOperation(const ProjectInfo& project)
{
    for (const Coordinates* system : project.lstCoordinate)
        if (system && !system->getPath().isEmpty())
            return true;
    return false;
}

// The nearest layer or group node above the mesh, the mesh itself when it
// is one.
Mesh* layerNodeOf(Mesh* mesh)
{
    // The walk starts at the mesh itself and climbs by parent; it ends in null when no layer node
    // is above it or the mesh is null.
    for (Mesh* node = mesh; node; node = node->parent)
        if (node->kind == MeshType::ModelLayer)
            return node;
    return nullptr;
}

} // namespace

void Interaction::deleteModelGraphics(Graphics* layer)
{
    Scene* scene = getScene();
    if (!scene || !layer)
        return;
    // The selection is dropped first, so it holds no pointer to a mesh that is about to be
    // retired.
    if (!scene->selectedMeshes.empty())
        scene->unselectMeshes();
    removeFoundMeshes(scene, layer->getMeshesUuidList());
}

void Interaction::deleteToolPathes(Paths* path)
{
    Scene* scene = getScene();
    if (!scene || !path)
        return;
    // Only the uuid lists in the map are used. The path's own map is not emptied here, so it still
    // names the meshes after they are gone.
    for (const auto& entry : path->getMapGcodeMeshesUuid())
        removeFoundMeshes(scene, entry.second);
}

void Interaction::deleteToolPathMeshes(std::vector<std::string> uuids)
{
    removeFoundMeshes(getScene(), uuids);
}

void Interaction::deletePathMeshesFromPaths(Paths* path)
{
    if (!path || !getScene())
        return;
    // extraMeshesOf returns a list of its own, so retiring meshes cannot disturb the list being
    // walked.
    deleteToolPathMeshes(extraMeshesOf(*path));
    deleteToolPathes(path);
}

void Interaction::sanitizeSchemeOrphanToolpathMeshes()
{
    Scene* scene = getScene();
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    // With even one operation in the project, a toolpath mesh may belong to it, so nothing is
    // removed unless no coordinate system holds a path.
    if (!scene || !project.bCurSchemeWidget || anyOperation(project))
        return;
    // The uuids are collected first and the meshes removed after the walk, because retiring a node
    // during traverse could change the tree being visited.
    std::vector<std::string> orphans;
    for (auto& entry : scene->layers)
        for (Mesh* top : entry.second)
            if (top)
                top->traverse([&orphans](Mesh* node) {
                    // A node reached twice, through two layer entries or as both a top mesh and a
                    // child, is listed once.
                    if (node->kind == MeshType::Toolpath &&
                        std::find(orphans.begin(), orphans.end(), node->uuid) == orphans.end())
                        orphans.push_back(node->uuid);
                });
    deleteToolPathMeshes(orphans);
}

bool Interaction::deleteSelection()
{
    Scene* scene = getScene();
    // An empty selection also returns true, so the result does not tell a caller whether anything
    // was deleted.
    if (!scene || scene->selectedMeshes.empty())
        return true;
    // A copy is taken because unselectMeshes at the end changes the scene's own list.
    const std::vector<Mesh*> selection = scene->selectedMeshes;
    Mesh* first = selection.front();
    if (first && first->kind == MeshType::TabMarker)
        if (PathGenerator* generator = view().pathGenerator())
            generator->deletesupporttab(first->uuid);

    // doomed starts as the selection and gains layer nodes. The loop runs over selection, so
    // push_back cannot invalidate its iterators.
    std::vector<Mesh*> doomed = selection;
    ModelLayerRecord layers;
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    for (Mesh* mesh : selection) {
        if (!mesh)
            continue;
        if (mesh->kind == MeshType::Image && mesh->traceMeshIds.exists())
            mesh->traceMeshIds->clear();
        if (mesh->kind != MeshType::Model && mesh->kind != MeshType::StepModel)
            continue;
        // The layer data is read while the models are still in place and goes into the command
        // below, before it is added.
        recordModelLayers(project, *mesh, layers);
        // A model's layer node goes with it, once.
        Mesh* node = layerNodeOf(mesh);
        // Two selected models under one layer node add that node once, and a node that was itself
        // selected is not added again.
        if (node && std::find(doomed.begin(), doomed.end(), node) == doomed.end())
            doomed.push_back(node);
    }
    auto* command = new DeleteCommand(scene, doomed);
    command->layerNames = layers.names;
    command->layerColours = layers.coloursInIdOrder();
    command->layerUuidLists = layers.uuidLists;
    CommandManager::instance()->add(command);

    // The gizmo and the selection are cleared last, so neither stays on meshes that the command
    // has taken.
    view().setGizmoEnabled(false);
    scene->unselectMeshes();
    return true;
}
