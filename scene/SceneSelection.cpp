// The selection, the mouse selection by ray and boxes, and the mesh groups.

#include "scene/Scene.h"

#include "scene/Mesh.h"
#include "scene/SceneView.h"
#include "scene/Sigs.h"

#include "render/core/Camera.h"
#include "render/core/ScreenRay.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

namespace {

// Does nothing without a current view or a bound callback, so selection also works with no view
// present. An empty list is how unselectMeshes tells the gizmo to let go.
void bindGizmo(const std::vector<Mesh*>& meshes)
{
    SceneView* view = SceneView::current();
    if (view && view->bindGizmo)
        view->bindGizmo(meshes);
}

void setRotationCentre(const glm::vec3& centre)
{
    SceneView* view = SceneView::current();
    if (view && view->camera)
        view->camera->rotationCenter = centre;
}

// Slab test; a ray that starts inside the box hits it.
bool rayHitsBox(const glm::ray& ray, const glm::AABB& box)
{
    // The interval starts as the whole line, and each axis cuts it down to the part between its
    // two planes. From z = -5 along +z, a box from -1 to 1 leaves 4 to 6, a hit. A zero direction
    // component divides to infinities, which leave the interval alone when the origin lies between
    // the planes and empty it when it lies outside.
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float t1 = (box.min[axis] - ray.origin[axis]) / ray.direction[axis];
        const float t2 = (box.max[axis] - ray.origin[axis]) / ray.direction[axis];
        tNear = std::max(tNear, std::min(t1, t2));
        tFar = std::min(tFar, std::max(t1, t2));
    }
    // A negative tFar means the box lies wholly behind the origin.
    return tFar >= 0.0f && tNear <= tFar;
}

void restoreMaterial(Mesh* mesh)
{
    // The stashed material goes back after deHighlight, so it has the last word on what the mesh
    // shows. Clearing the stash makes a second call leave the material alone.
    mesh->deHighlight();
    if (mesh->stashedMaterial)
        mesh->material = mesh->stashedMaterial;
    mesh->stashedMaterial = nullptr;
}

// Marks every selected mesh as part of the selection.
void markSelected(const std::vector<Mesh*>& selected)
{
    // Entries are dereferenced unchecked, so the selection must hold no null.
    for (Mesh* mesh : selected)
        mesh->highlight(2, false);
}

// A STEP model's picked and selected faces, which de-highlighting forgets.
using StepFaceStates = std::map<Mesh*, std::pair<int32_t, std::vector<int32_t>>>;

StepFaceStates keepStepFaceStates(const std::vector<Mesh*>& meshes)
{
    StepFaceStates states;
    // The kind must equal StepModel exactly; a mesh that carries further bits is not saved.
    for (Mesh* mesh : meshes)
        if (mesh && mesh->kind == MeshType::StepModel)
            states[mesh] = {mesh->pickedFace, mesh->selectedFaces};
    return states;
}

void restoreStepFaceState(Mesh* mesh, const StepFaceStates& states)
{
    const auto saved = states.find(mesh);
    if (saved == states.end())
        return;
    mesh->pickedFace = saved->second.first;
    mesh->selectedFaces = saved->second.second;
}

// Highlights a new selection, hides the bounding boxes of a multiple one
// and of a lone image, and turns the camera about its centre.
void highlightSelection(const std::vector<Mesh*>& selected)
{
    if (selected.size() == 1) {
        Mesh* only = selected.front();
        only->highlight(1, true);
        if (only->kind & MeshType::Image)
            only->setBoundingMeshVisible(false);
        setRotationCentre(only->getWorldBounds().getCenter());
    } else if (selected.size() > 1) {
        // The camera turns about the centre of the joint box, not the mean of the centres: boxes
        // spanning x 0 to 2 and 4 to 10 give 5, not 4.
        glm::AABB box;
        for (Mesh* mesh : selected) {
            mesh->highlight(1, true);
            box.extend(mesh->getWorldBounds());
            mesh->setBoundingMeshVisible(false);
        }
        setRotationCentre(box.getCenter());
    }
    // A second pass, run after the bounding boxes were dealt with. A mesh whose kind is exactly
    // Image is left out, whereas markSelected leaves none out.
    for (Mesh* mesh : selected)
        if (mesh->kind != MeshType::Image)
            mesh->highlight(2, false);
}

// The ray test of one layer: the first pickable mesh whose box the ray
// hits is selected; a mesh that picks its children instead reports its first
// hit child through the hub. False when the layer is missing or nothing is
// hit.
bool selectFirstHitInLayer(Scene& scene, const std::string& layerName, Camera* camera, float x,
                           float y, std::string& outLayer, int& outIndex)
{
    const auto it = scene.layers.find(layerName);
    if (it == scene.layers.end())
        return false;
    const glm::ray ray = screenPointToRay(camera, x, y);
    // Indexed: a selection slot may change the layers.
    const std::vector<Mesh*> list = it->second;
    // List order decides, not distance along the ray: of two boxes that are both hit, the earlier
    // entry wins.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Mesh* mesh = list[i];
        if (!mesh || !mesh->pickable)
            continue;
        // The parent's own box is never tested here; if no child is hit, the search moves on to
        // the next entry. On a hit, outIndex is the parent's place in the layer, not the child's,
        // and selecting the child is left to whoever listens to the signal.
        if (mesh->childPick) {
            for (Mesh* child : mesh->children) {
                if (!child || !child->pickable || !rayHitsBox(ray, child->getWorldBounds()))
                    continue;
                outLayer = layerName;
                outIndex = static_cast<int>(i);
                Sigs::get()->sigSelectMeshes(std::vector<Mesh*>{child});
                std::printf("select childmesh name:[%s]\n", child->name.c_str());
                return true;
            }
            continue;
        }
        if (rayHitsBox(ray, mesh->getWorldBounds())) {
            outLayer = layerName;
            outIndex = static_cast<int>(i);
            scene.selectMesh(mesh, true);
            return true;
        }
    }
    return false;
}

} // namespace

// A null mesh with clearFirst set just clears the selection. Unlike selectMeshes, this neither
// binds the gizmo to the new selection nor sends the end signal.
void Scene::selectMesh(Mesh* mesh, bool clearFirst)
{
    if (clearFirst)
        unselectMeshes();
    if (mesh &&
        std::find(selectedMeshes.begin(), selectedMeshes.end(), mesh) == selectedMeshes.end()) {
        mesh->highlight(1, true);
        selectedMeshes.push_back(mesh);
    }
    markSelected(selectedMeshes);
}

void Scene::selectMesh(std::string layer, int index, bool clearFirst)
{
    if (clearFirst)
        unselectMeshes();
    const auto it = layers.find(layer);
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. A missing layer or bad index adds nothing, but the clearing above has already happened.
    if (it != layers.end() && index >= 0 && static_cast<std::size_t>(index) < it->second.size()) {
        Mesh* mesh = it->second[static_cast<std::size_t>(index)];
        mesh->highlight(1, true);
        selectedMeshes.push_back(mesh);
    }
    markSelected(selectedMeshes);
}

void Scene::selectMeshes(std::vector<Mesh*> meshes, bool clearFirst)
{
    // Must be read before unselectMeshes, whose de-highlighting drops the faces. The list is taken
    // by value, so passing selectedMeshes itself also survives the clearing.
    const StepFaceStates faceStates = keepStepFaceStates(meshes);
    if (clearFirst)
        unselectMeshes();
    for (Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        selectedMeshes.push_back(mesh);
        restoreStepFaceState(mesh, faceStates);
    }
    highlightSelection(selectedMeshes);
    bindGizmo(selectedMeshes);
    // Sent last, so listeners find the highlights, camera centre and gizmo already settled.
    Sigs::get()->sigSelectEndMeshes(selectedMeshes);
}

void Scene::unselectMeshes()
{
    for (Mesh* mesh : selectedMeshes)
        if (mesh)
            restoreMaterial(mesh);
    if (Mesh* box = getMeshByName("highlightbox"))
        box->show(false);
    selectedMeshes.clear();
    bindGizmo({});
}

// Restores the look only; the mesh stays in selectedMeshes.
void Scene::unselectMesh(Mesh* mesh)
{
    if (mesh)
        restoreMaterial(mesh);
}

void Scene::bind2Mesh(glm::mat4& from, glm::mat4& to)
{
    if (selectedMeshes.empty() || !selectedMeshes.front())
        return;
    Mesh* first = selectedMeshes.front();
    // Column 3 of each matrix is its translation, and only the difference is applied; rotation and
    // scale are ignored. A mesh at x = 1 with `from` at 2 and `to` at 5 ends at 4.
    first->setPosWorld(first->getPosWorld() + glm::vec3(to[3]) - glm::vec3(from[3]));
}

bool Scene::checkMouseSelectMesh(Camera* camera, float x, float y, std::string layer,
                                 std::string& outLayer, int& outIndex)
{
    if (!layer.empty()) {
        if (selectFirstHitInLayer(*this, layer, camera, x, y, outLayer, outIndex))
            return true;
        // A click that hits nothing clears the selection.
        unselectMeshes();
        return false;
    }
    // The names are copied first because a selection slot may change the layers during the search.
    std::vector<std::string> names;
    for (const auto& entry : layers)
        names.push_back(entry.first);
    for (const std::string& name : names)
        if (selectFirstHitInLayer(*this, name, camera, x, y, outLayer, outIndex))
            return true;
    unselectMeshes();
    return false;
}

Mesh* Scene::checkMouseSelectMesh(Camera* camera, float x, float y)
{
    std::string layer;
    int index = -1;
    if (!checkMouseSelectMesh(camera, x, y, std::string(), layer, index))
        return nullptr;
    const auto it = layers.find(layer);
    // Looked up afresh, as the selection just made may have altered the layers.
    if (it == layers.end() || index < 0 || static_cast<std::size_t>(index) >= it->second.size())
        return nullptr;
    // After a child pick this is the parent that holds the child, because the index names the
    // layer entry.
    Mesh* mesh = it->second[static_cast<std::size_t>(index)];
    std::printf("select [%s][%d]:[%s]\n", layer.c_str(), index, mesh->name.c_str());
    return mesh;
}

int Scene::makeGroup(std::vector<Mesh*> meshes, int id)
{
    if (id == -1) {
        const auto free = std::find_if(meshGroups.begin(), meshGroups.end(),
                                       [](const std::vector<Mesh*>& slot) { return slot.empty(); });
        // Taken before push_back, which would invalidate the iterator. With slots full, empty,
        // full the id is 1; with two full slots it is 2, the index of the one about to be
        // appended.
        id = static_cast<int>(free - meshGroups.begin());
        if (free == meshGroups.end())
            meshGroups.push_back(meshes);
        else
            *free = meshes;
    } else {
        // An id past the slots (no caller passes one) grows the list with
        // free slots up to it; a negative one other than -1 makes nothing.
        if (id < 0)
            return id;
        if (static_cast<std::size_t>(id) >= meshGroups.size())
            meshGroups.resize(static_cast<std::size_t>(id) + 1);
        meshGroups[static_cast<std::size_t>(id)] = meshes;
    }
    for (Mesh* mesh : meshes)
        if (mesh)
            mesh->groupId = id;
    return id;
}

void Scene::deleteGroup(int id)
{
    if (id < 0 || static_cast<std::size_t>(id) >= meshGroups.size())
        return;
    for (Mesh* mesh : meshGroups[static_cast<std::size_t>(id)])
        if (mesh)
            mesh->groupId = -1;
    // The slot is emptied, not erased, so the ids of later groups stay valid and makeGroup can
    // reuse this one.
    meshGroups[static_cast<std::size_t>(id)].clear();
}
