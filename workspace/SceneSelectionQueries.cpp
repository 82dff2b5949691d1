// What the selection (or a list of uuids) holds, narrowing it to one kind,
// grouping it per owner, and the picking switches the next pick obeys.
#include "workspace/SceneSelection.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

bool SceneSelection::any() const
{
    Scene* scene = mainScene();
    return scene && !scene->selectedMeshes.empty();
}

bool SceneSelection::holds(selectionkinds::KindRule rule) const
{
    Scene* scene = mainScene();
    return scene && selectionkinds::holds(scene->selectedMeshes, rule);
}

// Hidden meshes count too, since resolve does not filter by visibility.
bool SceneSelection::idsHold(const std::vector<std::string>& ids,
                             selectionkinds::KindRule rule) const
{
    Scene* scene = mainScene();
    return scene && selectionkinds::holds(selectionkinds::resolve(*scene, ids), rule);
}

bool SceneSelection::holdsToolpath() const
{
    Scene* scene = mainScene();
    return scene && selectionkinds::anyOfKind(scene->selectedMeshes, MeshType::Toolpath);
}

// Without a view callback the answer is false.
bool SceneSelection::planar() const
{
    return view.gizmoPlanar && view.gizmoPlanar();
}

void SceneSelection::narrowToKind(int type)
{
    if (Scene* scene = mainScene())
        scene->selectedMeshes = selectionkinds::ofKind(scene->selectedMeshes, type);
}

void SceneSelection::narrowToKindAndIds(int type, const std::vector<std::string>& ids)
{
    // A mesh stays only if it is already selected; the ids narrow the selection and cannot add to
    // it.
    if (Scene* scene = mainScene())
        scene->selectedMeshes = selectionkinds::ofKindAndIds(scene->selectedMeshes, type, ids);
}

// With no scene, count keeps the value the caller gave it, so set it beforehand.
std::map<Mesh*, std::vector<Mesh*>> SceneSelection::perOwner(int& count) const
{
    Scene* scene = mainScene();
    if (!scene)
        return {};
    // With whole-model picking off, each selected mesh counts by itself and no grouping is made.
    // Five selected faces give a count of 5 and an empty map, so read count, not the map's size.
    if (!scene->stepSelectAll) {
        count = static_cast<int>(scene->selectedMeshes.size());
        return {};
    }
    return selectionkinds::groupByOwner(scene->selectedMeshes, count);
}

// The value is stored on the scene and stays in force until it is set again.
void SceneSelection::setIgnoredKind(int type)
{
    if (Scene* scene = mainScene())
        scene->selectIgnoreType = type;
}

void SceneSelection::setMousePickPending(bool pending)
{
    if (view.setMousePickPending)
        view.setMousePickPending(pending);
}

void SceneSelection::setShiftHeld(bool on)
{
    if (view.setShiftHeld)
        view.setShiftHeld(on);
}

void SceneSelection::setStepPickMode(bool wholeModels, bool expand)
{
    // perOwner reads stepSelectAll as well, so switching the mode also changes how an existing
    // selection is counted.
    if (Scene* scene = mainScene()) {
        scene->stepSelectAll = wholeModels;
        scene->stepSelectExpand = expand;
    }
}
