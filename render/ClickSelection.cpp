/*
 * Turns the meshes under a click into one action. Candidates are filtered first, then the click
 * goes to tab placement, Shift selection, centre-move picking or plain selection, in that order,
 * and the first that takes it ends the work. The scene's selection list is read but not written
 * here: a new selection leaves through the Sigs hub. Pointers in the context are shared with its
 * owner, so the snapped point and the centre-move mode are changed in place.
 */
#include "render/ClickSelection.h"

#include "cad/step/selection/StepFacePicking.h"
#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "scene/Sprite.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>

namespace {

bool contains(const std::vector<Mesh*>& list, const Mesh* mesh)
{
    return std::find(list.begin(), list.end(), mesh) != list.end();
}

void appendOnce(std::vector<Mesh*>& list, Mesh* mesh)
{
    if (!contains(list, mesh))
        list.push_back(mesh);
}

void eraseAll(std::vector<Mesh*>& list, const Mesh* mesh)
{
    list.erase(std::remove(list.begin(), list.end(), mesh), list.end());
}

bool isSprite(Mesh* mesh)
{
    return dynamic_cast<Sprite*>(mesh) != nullptr;
}

// A mesh counts only when it and every ancestor may be picked.
bool selectableWithAncestors(const Mesh* mesh)
{
    // One unpickable ancestor is enough to rule out the whole subtree below it.
    for (const Mesh* node = mesh; node; node = node->parent)
        if (!node->pickable)
            return false;
    return true;
}

bool isTab(const Mesh* mesh)
{
    return mesh->kind == MeshType::TabMarker;
}

bool hasPickedFace(const Mesh* mesh)
{
    // Face numbers start at 1 here; 0 and the -1 written on reset both mean that no face is
    // picked.
    return mesh->kind == MeshType::StepModel && mesh->pickedFace > 0;
}

// Takes a mesh out of the scene for good, announcing its uuid first. A
// listener may take and free it itself (the facade's add-tab mode does):
// only what the scene still holds under the id is removed here.
void removeTab(Scene& scene, Mesh* tab)
{
    // The id is copied because a listener may free the tab during the signal; after it, the tab
    // pointer must not be used.
    const std::string id = tab->uuid;
    Sigs::get()->sigRemovedMeshId(id);
    if (Mesh* still = scene.getMeshById(id)) {
        scene.remove(still);
        delete still;
    }
}

AxisNodeMesh* activeCoordinate(Scene& scene)
{
    // Null means no active coordinate system: tab placement then stops, and the segment search
    // reports in world coordinates.
    if (scene.currentCoordinateId.empty())
        return nullptr;
    return scene.getCoordinateById(scene.currentCoordinateId);
}

void setPivot(ClickSelectionContext& context, const glm::vec3& pivot)
{
    if (context.camera)
        context.camera->rotationCenter = pivot;
}

// Commits picked STEP faces of a plain click; a running choose session
// decides the clicked list instead.
void commitPickedFaces(std::vector<Mesh*>& clicked)
{
    const bool session = StepFaceSelection::isSimilarityChooseActive();
    // The loop walks a copy because a running session replaces the clicked list inside it.
    const std::vector<Mesh*> meshes = clicked;
    for (Mesh* mesh : meshes) {
        if (!hasPickedFace(mesh))
            continue;
        if (!session) {
            // A plain click replaces earlier face choices: with faces 2 and 5 selected, picking 7
            // leaves just 7.
            mesh->selectedFaces = {mesh->pickedFace};
            continue;
        }
        std::vector<Mesh*> changed;
        StepFaceSelection::selectPickedStepFace(mesh, changed);
        clicked = changed;
    }
}

// Tab placement: removes the tabs under the point or places a new one.
void placeOrRemoveTabs(ClickSelectionContext& context, const std::vector<Mesh*>& clicked)
{
    Scene& scene = *context.scene;
    AxisNodeMesh* frame = activeCoordinate(scene);
    // Tabs are placed or removed only on a mesh that is already selected, and an active work frame
    // is needed to convert the cursor point.
    if (clicked.empty() || !contains(scene.selectedMeshes, clicked.front()) || !frame ||
        !context.mouseCoordinatePoint)
        return;
    Mesh* target = clicked.front();
    glm::vec3& point = *context.mouseCoordinatePoint;
    // Taken before the point is snapped, so the tab test below uses the place that was really
    // clicked and not the outline point.
    const glm::vec3 world = glm::vec3(frame->worldMatrix * glm::vec4(point, 1.0f));
    const ClosestSegmentInfo segment = closestSegmentInMesh(scene, target, world, nullptr);
    // Written through the context pointer, so the owner sees the snapped point even when no tab is
    // placed.
    point = segment.closestPoint;

    // Collected first, because removing a tab while walking the children could invalidate the
    // loop.
    std::vector<Mesh*> doomed;
    for (Mesh* child : target->children)
        if (child && isTab(child) && child->getWorldBounds().containXY(world))
            doomed.push_back(child);
    for (Mesh* tab : doomed)
        removeTab(scene, tab);
    // A click that removed a tab does not also place one.
    if (!doomed.empty() || !context.mousePointValid || !context.supportPlacementCallbacks)
        return;
    for (const SupportPlacementCallback& place : *context.supportPlacementCallbacks)
        if (place)
            place(point.x, point.y, point.z, segment, context.tabWidth, context.tabHeight);
}

// Centre-to-centre move picking; true when the click was used for it.
bool pickCentreToCentre(ClickSelectionContext& context, const std::vector<Mesh*>& clicked)
{
    int& mode = *context.centerToCenterMode;
    Scene& scene = *context.scene;
    switch (mode) {
    // A miss, or a click on an unselected mesh, still counts as used, so the selection does not
    // change while a source is being picked.
    case 1:
        if (!clicked.empty() && contains(scene.selectedMeshes, clicked.front())) {
            Sigs::get()->sigAlignSourcePicked(clicked.front());
            scene.centerMoveSourceId = clicked.front()->uuid;
            scene.centerMoveState = 2;
        }
        scene.centerMoveActive = true;
        break;
    case 2:
        // A miss resets the scene's state but leaves the mode at 2, so the next click can still
        // pick a target.
        if (clicked.empty()) {
            scene.centerMoveState = 0;
        } else {
            Sigs::get()->sigAlignTargetPicked(clicked.front());
            mode = 0;
            scene.centerMoveActive = false;
            scene.centerMoveState = 0;
        }
        break;
    // The mode stays at 3, so one target after another can be picked.
    case 3:
        if (!clicked.empty())
            Sigs::get()->sigAlignTargetPicked(clicked.front());
        break;
    default:
        return false;
    }
    setPivot(context, glm::vec3(0.0f));
    return true;
}

// The list is taken by value because committing faces may replace it.
void selectPlain(ClickSelectionContext& context, std::vector<Mesh*> clicked)
{
    commitPickedFaces(clicked);
    if (context.bindGizmo)
        context.bindGizmo(clicked);
    Sigs* sigs = Sigs::get();
    sigs->sigSelectMeshes(clicked);
    // An empty click sends both signals, first the empty selection and then its end notice.
    if (clicked.empty()) {
        sigs->sigSelectEndMeshes(clicked);
        setPivot(context, glm::vec3(0.0f));
        return;
    }
    // Read after sigSelectMeshes, since the scene's selection can change only through that
    // signal's listeners.
    setPivot(context, context.scene->getSelectedBox().getCenter());
}

// Adds or removes the picked face. Without a session, faces 3 and 5 with 5 picked become just 3,
// which is then the picked face; picking 3 again empties the list, resets the picked face to -1
// and takes the mesh out of the selection.
void toggleStepFace(Mesh* mesh, std::vector<Mesh*>& selection, bool session)
{
    const int32_t face = mesh->pickedFace;
    std::vector<int32_t>& faces = mesh->selectedFaces;
    if (std::find(faces.begin(), faces.end(), face) == faces.end()) {
        faces.push_back(face);
        appendOnce(selection, mesh);
        if (session)
            StepFaceSelection::expandPickedStepFace(mesh, selection);
        return;
    }
    if (session) {
        StepFaceSelection::removePickedStepFace(mesh, selection);
        return;
    }
    // The mesh stays selected while at least one face is left, and the last remaining face becomes
    // the picked one.
    faces.erase(std::remove(faces.begin(), faces.end(), face), faces.end());
    if (faces.empty()) {
        mesh->pickedFace = -1;
        eraseAll(selection, mesh);
    } else {
        mesh->pickedFace = faces.back();
        appendOnce(selection, mesh);
    }
}

void selectWithShift(ClickSelectionContext& context, std::vector<Mesh*> clicked)
{
    Scene& scene = *context.scene;
    // A working copy: toggles act on it, and it takes effect when it is sent below.
    std::vector<Mesh*> selection = scene.selectedMeshes;
    const bool session = StepFaceSelection::isSimilarityChooseActive();
    // With nothing selected yet, Shift behaves like a plain click as far as faces are concerned.
    if (selection.empty()) {
        commitPickedFaces(clicked);
        selection.insert(selection.end(), clicked.begin(), clicked.end());
    } else if ((selection.size() == 1 && isTab(selection.front())) ||
               (clicked.size() == 1 && isTab(clicked.front()))) {
        // A lone holding tab is never toggled against other meshes.
        clicked.clear();
    } else {
        for (Mesh* mesh : clicked) {
            if (hasPickedFace(mesh))
                toggleStepFace(mesh, selection, session);
            else if (contains(selection, mesh))
                eraseAll(selection, mesh);
            else
                selection.push_back(mesh);
        }
    }
    if (session)
        StepFaceSelection::normalizeSelectedMeshes(selection);
    // Reached by a Shift click on nothing or one involving a lone tab. Returning before the signal
    // keeps the current selection.
    if (clicked.empty()) {
        setPivot(context, glm::vec3(0.0f));
        return;
    }
    if (context.bindGizmo)
        context.bindGizmo(selection);
    Sigs::get()->sigSelectMeshes(selection);
    // The pivot is the mean of the mesh positions, not the box centre used by a plain click:
    // positions (0, 0, 0) and (10, 4, 0) give (5, 2, 0). If the toggle emptied the selection, the
    // division is skipped and the pivot is the origin.
    glm::vec3 mean(0.0f);
    for (Mesh* mesh : selection)
        mean += mesh->getPosWorld();
    if (!selection.empty())
        mean /= static_cast<float>(selection.size());
    setPivot(context, mean);
}

} // namespace

void prepareHoverCandidates(Scene& scene, const std::vector<Mesh*>& candidates)
{
    for (Mesh* mesh : candidates) {
        if (!mesh || mesh->kind != MeshType::StepModel)
            continue;
        // Whole-object picking also drops the saved face choice, so an old one cannot be restored
        // later.
        if (scene.stepSelectAll) {
            mesh->pickedFace = -1;
            mesh->selectedFaces.clear();
            mesh->savedPickedFace = -1;
            mesh->savedSelectedFaces.reset();
            mesh->markBoundsDirty();
        } else if (mesh->hoverFace > 0) {
            mesh->pickedFace = mesh->hoverFace;
            mesh->markBoundsDirty();
        }
    }
}

void applyClickedMeshes(ClickSelectionContext& context, const std::vector<Mesh*>& candidates,
                        bool pointClick)
{
    if (!context.scene || !context.centerToCenterMode)
        return;
    Scene& scene = *context.scene;

    // The marker is handled here and filtered out below, so the other meshes under the cursor are
    // still processed.
    if (pointClick && !candidates.empty() && candidates.front() && isSprite(candidates.front())) {
        const glm::vec3 marker = candidates.front()->getPosWorld();
        if (context.selectAxis)
            context.selectAxis(marker);
        scene.activateCoordinateOrRecord(marker);
    }

    std::vector<Mesh*> clicked;
    for (Mesh* mesh : candidates)
        if (mesh && selectableWithAncestors(mesh) && mesh->kind != scene.selectIgnoreType &&
            !isSprite(mesh))
            clicked.push_back(mesh);

    // Several meshes under one click without Shift: tab placement removes the first tab and is
    // done, otherwise tabs give way to the meshes around them. A tab hit alone stays in the list.
    if (clicked.size() > 1 && !context.shift) {
        const auto tab = std::find_if(clicked.begin(), clicked.end(), isTab);
        if (context.placementMode == 2 && tab != clicked.end()) {
            removeTab(scene, *tab);
            return;
        }
        clicked.erase(std::remove_if(clicked.begin(), clicked.end(), isTab), clicked.end());
    }

    // Decided before group expansion, so a tab goes on the mesh that was hit and the gizmo stays
    // as it is.
    if (context.placementMode == 2) {
        placeOrRemoveTabs(context, clicked);
        return;
    }

    // The sign is tested before the cast, since a negative id would turn into a huge index. With
    // three groups, ids 0 to 2 expand and 3 does not. Group members are not filtered again for
    // pickability.
    if (clicked.size() == 1 && clicked.front()->groupId >= 0 &&
        static_cast<size_t>(clicked.front()->groupId) < scene.meshGroups.size())
        clicked = scene.meshGroups[static_cast<size_t>(clicked.front()->groupId)];
    if (clicked.empty() && context.hideGizmo)
        context.hideGizmo();

    // Shift comes before centre-move picking, so a Shift click never picks a source or target.
    if (context.shift) {
        selectWithShift(context, clicked);
        return;
    }
    if (pickCentreToCentre(context, clicked))
        return;
    selectPlain(context, clicked);
}

ClosestSegmentInfo closestSegmentInMesh(Scene& scene, Mesh* mesh, const glm::vec3& worldPoint,
                                        Mesh* coordinateNode)
{
    ClosestSegmentInfo info;
    if (!mesh || !mesh->geometry)
        return info;
    if (!coordinateNode)
        coordinateNode = activeCoordinate(scene);
    // Read right to left: from the mesh's own space to world, then into the requested frame.
    const glm::mat4 toFrame =
        (coordinateNode ? glm::inverse(coordinateNode->worldMatrix) : glm::mat4(1.0f)) *
        mesh->worldMatrix;
    // The search runs on the raw positions, so the world point is brought into the mesh's space
    // instead of transforming every vertex.
    const glm::vec3 local =
        glm::vec3(glm::inverse(mesh->worldMatrix) * glm::vec4(worldPoint, 1.0f));
    const ClosestSegmentInfo segment =
        Utility::MathHelper::getClosestSeg(mesh->geometry->position.data, local);
    const auto map = [&](const glm::vec3& p) { return glm::vec3(toFrame * glm::vec4(p, 1.0f)); };
    info.meshId = mesh->uuid;
    if (segment.direction == glm::vec3(0.0f)) {
        // No segment nearer than the search limit: everything at the point.
        info.segStart = info.segEnd = info.closestPoint = map(local);
        return info;
    }
    info.segStart = map(segment.segStart);
    info.segEnd = map(segment.segEnd);
    info.closestPoint = map(segment.closestPoint);
    // The direction is computed again from the mapped ends, because the matrices may rotate or
    // scale. Ends (0, 0, 0) and (3, 4, 0) have length 5 and give (0.6, 0.8, 0); a zero length
    // gives a zero direction instead of a division by zero.
    const glm::vec3 d = info.segEnd - info.segStart;
    const float length = glm::length(d);
    info.direction = length > 0.0f ? d / length : glm::vec3(0.0f);
    return info;
}
