// Selection by layer and by uuid, STEP widening and undo and redo with the
// selection's repair: forwarded to SceneSelection.
#include "workspace/Interaction.h"

#include "workspace/SceneSelection.h"

#include "workspace/commands/CommandManager.h"

#include <algorithm>

std::vector<Mesh*> Interaction::getSelectedMeshes()
{
    return selection->selected();
}

bool Interaction::isSelected3DModelOrStepMesh()
{
    return selection->holds(selectionkinds::KindRule::ModelsOrStep);
}

void Interaction::unSelectedMeshes()
{
    selection->clear();
}

void Interaction::selectMeshes(Graphics* layer)
{
    selection->addLayer(layer);
}

void Interaction::unselectMeshes(Graphics* layer)
{
    selection->dropLayer(layer);
}

void Interaction::selectedMeshes(std::vector<std::string> uuids)
{
    // Goes to selectVisible, whereas the similarly named SelectMeshes goes to addVisible and also
    // returns a list of meshes; choose between them by the forwarded call, not by the name.
    selection->selectVisible(uuids);
}

std::vector<Mesh*> Interaction::SelectMeshes(std::vector<std::string> uuids)
{
    return selection->addVisible(uuids);
}

std::vector<Mesh*> Interaction::getMeshesByIds(std::vector<std::string> uuids)
{
    return selection->resolve(uuids);
}

std::vector<Mesh*> Interaction::getPathSlectedMeshes(std::vector<std::string> uuids)
{
    return selection->resolveOnce(uuids);
}

std::vector<Mesh*> Interaction::GetPathSlectedMeshes(std::vector<std::string> uuids, int kind)
{
    // Reaches the selection through getInstance(), so the answer comes from that instance and not
    // from a member of the calling object.
    return getInstance()->selection->resolveOfKind(uuids, kind);
}

std::vector<Mesh*> Interaction::GetPathSlectedMeshes(std::vector<std::string> uuids, int kind,
                                                     std::vector<std::string> allowed)
{
    std::vector<std::string> kept;
    // Keeps the order and the repeats of uuids: {a, b, a} with only a allowed gives {a, a}. An
    // empty allowed list therefore lets nothing through to the overload above.
    for (const std::string& uuid : uuids)
        if (std::find(allowed.begin(), allowed.end(), uuid) != allowed.end())
            kept.push_back(uuid);
    return GetPathSlectedMeshes(kept, kind);
}

std::vector<Mesh*> Interaction::getContour3DPathAddSupportMeshes(std::vector<std::string> uuids,
                                                                 bool oneOfEachGroup)
{
    return selection->outlineRepresentatives(uuids, oneOfEachGroup);
}

void Interaction::updateSelectedMeshes()
{
    selection->widenStepParts();
}

void Interaction::undo()
{
    CommandManager::instance()->undo();
    // Has to follow the undo, because the selection must be matched to the scene as the command
    // leaves it; done earlier, it would be matched to a state about to change. redo() keeps the
    // same order.
    __syncSelectionAfterHistoryChange();
}

void Interaction::redo()
{
    CommandManager::instance()->redo();
    __syncSelectionAfterHistoryChange();
}

void Interaction::__syncSelectionAfterHistoryChange()
{
    selection->syncAfterHistoryChange();
}
