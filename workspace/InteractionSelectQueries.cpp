// What the selection (or a list of uuids) holds, narrowing the selection to
// one kind, grouping it per owner, and the picking switches of the pages'
// choosing sessions.
#include "workspace/Interaction.h"

#include "commands/WorkspaceServices.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/SelectionKinds.h"

using selectionkinds::KindRule;

namespace {

bool selectionHolds(Scene* scene, KindRule rule)
{
    return scene && selectionkinds::holds(scene->selectedMeshes, rule);
}

bool idsHold(Scene* scene, const std::vector<std::string>& ids, KindRule rule)
{
    return scene && selectionkinds::holds(selectionkinds::resolve(*scene, ids), rule);
}

} // namespace

bool Interaction::isSelected()
{
    Scene* scene = getScene();
    return scene && !scene->selectedMeshes.empty();
}

bool Interaction::isSelectedImage()
{
    return selectionHolds(getScene(), KindRule::OnlyImages);
}

bool Interaction::isSelectedVector()
{
    return selectionHolds(getScene(), KindRule::NoModelOrImage);
}

bool Interaction::isSelected3DModel()
{
    return selectionHolds(getScene(), KindRule::OnlyModels);
}

bool Interaction::isSelected3DModelAndVector()
{
    return selectionHolds(getScene(), KindRule::ModelsAndVectorsNoImage);
}

bool Interaction::isSelectedStepMesh()
{
    return selectionHolds(getScene(), KindRule::OnlyStepModels);
}

bool Interaction::isSelectedStepMeshModel()
{
    return selectionHolds(getScene(), KindRule::OnlyStepParts);
}

bool Interaction::isSelectedStepMeshOr3DModelOrVector()
{
    return selectionHolds(getScene(), KindRule::ModelsVectorsOrStep);
}

bool Interaction::isSelectedGCodeMesh()
{
    Scene* scene = getScene();
    return scene && selectionkinds::anyOfKind(scene->selectedMeshes, MeshType::Toolpath);
}

bool Interaction::isSelected2DShape()
{
    return WorkspaceServices::get().gizmoPlanar();
}

bool Interaction::isSelectedImage(std::vector<std::string> ids)
{
    return idsHold(getScene(), ids, KindRule::OnlyImages);
}

bool Interaction::isSelectedVector(std::vector<std::string> ids)
{
    return idsHold(getScene(), ids, KindRule::NoModelImageOrStep);
}

bool Interaction::isSelected3DModel(std::vector<std::string> ids)
{
    return idsHold(getScene(), ids, KindRule::NoVectorOrImage);
}

bool Interaction::isSelected3DModelAndVector(std::vector<std::string> ids)
{
    return idsHold(getScene(), ids, KindRule::ModelsAndVectorsNoImage);
}

bool Interaction::isSelectedStepMesh(std::vector<std::string> ids)
{
    return idsHold(getScene(), ids, KindRule::OnlyStepModels);
}

bool Interaction::isSelectedStepMeshModel(std::vector<std::string> ids)
{
    return idsHold(getScene(), ids, KindRule::OnlyStepParts);
}

bool Interaction::isSelectedStepMeshOr3DModelOrVector(std::vector<std::string> ids)
{
    return idsHold(getScene(), ids, KindRule::ModelsVectorsOrStep);
}

void Interaction::SetSelectedMeshesForType(int type)
{
    if (Scene* scene = getScene())
        scene->selectedMeshes = selectionkinds::ofKind(scene->selectedMeshes, type);
}

void Interaction::SetSelectedMeshesForTypeAndIDS(int type, std::vector<std::string> ids)
{
    if (Scene* scene = getScene())
        scene->selectedMeshes = selectionkinds::ofKindAndIds(scene->selectedMeshes, type, ids);
}

std::map<Mesh*, std::vector<Mesh*>> Interaction::getMapSelectedMeshes(int& count)
{
    Scene* scene = getScene();
    if (!scene)
        return {};
    if (!scene->stepSelectAll) {
        count = static_cast<int>(scene->selectedMeshes.size());
        return {};
    }
    return selectionkinds::groupByOwner(scene->selectedMeshes, count);
}

void Interaction::SetSelectIgnore(int type)
{
    if (Scene* scene = getScene())
        scene->selectIgnoreType = type;
}

void Interaction::SetMousePick(bool pending)
{
    WorkspaceServices::get().setMousePickPending(pending);
}

void Interaction::setKeyShiftSimulation(bool on)
{
    WorkspaceServices::get().setKeyShiftSimulation(on);
}

void Interaction::setStepSelectModeToAll(bool wholeModels, bool expand)
{
    if (Scene* scene = getScene()) {
        scene->stepSelectAll = wholeModels;
        scene->stepSelectExpand = expand;
    }
}
