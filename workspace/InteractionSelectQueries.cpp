// What the selection (or a list of uuids) holds, narrowing the selection to
// one kind, grouping it per owner, and the picking switches of the pages'
// choosing sessions: forwarded to SceneSelection.
#include "workspace/Interaction.h"

#include "workspace/SceneSelection.h"

using selectionkinds::KindRule;

bool Interaction::isSelected()
{
    return selection->any();
}

bool Interaction::isSelectedImage()
{
    return selection->holds(KindRule::OnlyImages);
}

bool Interaction::isSelectedVector()
{
    // The uuid overload further down passes NoModelImageOrStep instead, so the two can differ over
    // STEP meshes; keep each rule with its own overload when editing.
    return selection->holds(KindRule::NoModelOrImage);
}

bool Interaction::isSelected3DModel()
{
    // Asks for OnlyModels, while the uuid overload asks for NoVectorOrImage, a rule phrased by
    // exclusion; the same meshes need not get the same answer from both.
    return selection->holds(KindRule::OnlyModels);
}

bool Interaction::isSelected3DModelAndVector()
{
    return selection->holds(KindRule::ModelsAndVectorsNoImage);
}

bool Interaction::isSelectedStepMesh()
{
    return selection->holds(KindRule::OnlyStepModels);
}

bool Interaction::isSelectedStepMeshModel()
{
    return selection->holds(KindRule::OnlyStepParts);
}

bool Interaction::isSelectedStepMeshOr3DModelOrVector()
{
    return selection->holds(KindRule::ModelsVectorsOrStep);
}

bool Interaction::isSelectedGCodeMesh()
{
    // Toolpaths and planar shapes are tested by calls of their own and have no KindRule here.
    return selection->holdsToolpath();
}

bool Interaction::isSelected2DShape()
{
    return selection->planar();
}

// The overloads from here on judge the caller's list through idsHold, where those above ask holds
// or a test of its own.
bool Interaction::isSelectedImage(std::vector<std::string> ids)
{
    return selection->idsHold(ids, KindRule::OnlyImages);
}

bool Interaction::isSelectedVector(std::vector<std::string> ids)
{
    return selection->idsHold(ids, KindRule::NoModelImageOrStep);
}

bool Interaction::isSelected3DModel(std::vector<std::string> ids)
{
    return selection->idsHold(ids, KindRule::NoVectorOrImage);
}

bool Interaction::isSelected3DModelAndVector(std::vector<std::string> ids)
{
    return selection->idsHold(ids, KindRule::ModelsAndVectorsNoImage);
}

bool Interaction::isSelectedStepMesh(std::vector<std::string> ids)
{
    return selection->idsHold(ids, KindRule::OnlyStepModels);
}

bool Interaction::isSelectedStepMeshModel(std::vector<std::string> ids)
{
    return selection->idsHold(ids, KindRule::OnlyStepParts);
}

bool Interaction::isSelectedStepMeshOr3DModelOrVector(std::vector<std::string> ids)
{
    return selection->idsHold(ids, KindRule::ModelsVectorsOrStep);
}

void Interaction::SetSelectedMeshesForType(int type)
{
    selection->narrowToKind(type);
}

void Interaction::SetSelectedMeshesForTypeAndIDS(int type, std::vector<std::string> ids)
{
    selection->narrowToKindAndIds(type, ids);
}

std::map<Mesh*, std::vector<Mesh*>> Interaction::getMapSelectedMeshes(int& count)
{
    // count goes on by reference, so perOwner can write to the caller's variable. The map carries
    // raw pointers, which are good only as long as the meshes exist.
    return selection->perOwner(count);
}

void Interaction::SetSelectIgnore(int type)
{
    selection->setIgnoredKind(type);
}

void Interaction::SetMousePick(bool pending)
{
    selection->setMousePickPending(pending);
}

void Interaction::setKeyShiftSimulation(bool on)
{
    selection->setShiftHeld(on);
}

void Interaction::setStepSelectModeToAll(bool wholeModels, bool expand)
{
    // Both arguments are bool, so swapping them at a call would still compile; the order is
    // wholeModels, then expand.
    selection->setStepPickMode(wholeModels, expand);
}
