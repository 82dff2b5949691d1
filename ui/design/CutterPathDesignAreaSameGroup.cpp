// One click chooses a whole group of equal 2D shapes: inside a choosing
// session of a button with the same-group option on, the reported
// selection is widened to whole groups and put back into the scene.
#include "ui/design/CutterPathDesignArea.h"

#include "scene/Mesh.h"
#include "ui/design/ObjectListRequests.h"
#include "ui/design/SameGroupCompletion.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceView.h"

bool CutterPathDesignArea::__process2DCNCSelectEndMeshes(const std::vector<Mesh*>& meshes)
{
    if (!m_choosing.choosing || m_choosing.applyingSameGroupPick || m_choosing.selectingStart ||
        m_pObjectList->selecting() || !m_choosing.button ||
        !m_choosing.button->isAutoSelectSameGroupEnabled() || meshes.empty() || !m_pInteraction)
        return false;
    Interaction& facade = *m_pInteraction;
    // Every session simulates Shift, so clicks normally add or remove.
    const Application* app = facade.getApp();
    const bool additive =
        facade.view().keyShiftSimulation() || (app && (app->shiftDown || app->controlDown));
    const std::vector<Mesh*> previous(m_choosing.sameGroupSelection.begin(),
                                      m_choosing.sameGroupSelection.end());
    const auto completed = SameGroupCompletion::complete(
        meshes, previous, additive,
        [&facade](Mesh* mesh) { return facade.getSameGroupMeshes(mesh); },
        [&facade](const std::vector<Mesh*>& picked, const std::vector<Mesh*>& current) {
            return facade.applySame2DGroupPick(picked, current, true);
        });
    if (!completed)
        return false;
    std::vector<std::string> ids;
    for (const Mesh* mesh : *completed)
        if (mesh)
            ids.push_back(mesh->uuid);
    // The replacement is reported again at once; this flag lets it through
    // as the session's selection.
    m_choosing.applyingSameGroupPick = true;
    facade.selectedMeshes(ids);
    m_choosing.applyingSameGroupPick = false;
    // Emptying the selection is not reported: hand the empty choice on here.
    if (ids.empty())
        __onChooseSelectionChanged({});
    return true;
}
