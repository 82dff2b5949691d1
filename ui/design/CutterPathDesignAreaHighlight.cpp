// The active operation's highlight: its chosen objects selected and, for
// the face kinds, its chosen faces marked on their STEP models. Only the
// ordinary selection and the STEP meshes' face members are used.
#include "ui/design/CutterPathDesignArea.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Interaction.h"

void CutterPathDesignArea::sltActivePathMeshHighlight(Paths* path)
{
    // A running choosing session owns the selection.
    if (m_bChoosing)
        return;
    __clearActivationMeshHighlight();
    if (!path)
        return;
    const ActivationHighlightTargets targets = __buildActivationHighlightTargets(path);
    if (targets.empty())
        return;
    __applyActivationMeshHighlight(path, targets);
    m_stActiveHighlightTargets = targets;
}

ActivationHighlightTargets CutterPathDesignArea::__buildActivationHighlightTargets(Paths* path)
{
    return ActivationHighlight::targetsFor(path);
}

bool CutterPathDesignArea::__activationStepSelectModeToAll(
    Paths* path, const ActivationHighlightTargets& targets) const
{
    return ActivationHighlight::selectsWholeModels(path, targets);
}

void CutterPathDesignArea::__applyActivationMeshHighlight(Paths* path,
                                                          const ActivationHighlightTargets& targets)
{
    if (targets.empty() || !m_pInteraction)
        return;
    const bool wholeModels = __activationStepSelectModeToAll(path, targets);
    if (!wholeModels)
        m_pInteraction->setStepSelectModeToAll(false, false);
    m_pInteraction->selectedMeshes(targets.meshIds);
    if (m_pInteraction->getScene()) {
        for (Mesh* mesh : m_pInteraction->getSelectedMeshes()) {
            if (!mesh || mesh->kind != MeshType::StepModel)
                continue;
            const auto faces = targets.faceSelection.find(mesh->uuid);
            if (faces == targets.faceSelection.end() || faces->second.empty())
                continue;
            mesh->selectedFaces.assign(faces->second.begin(), faces->second.end());
            mesh->pickedFace = faces->second.back();
        }
    }
    if (!wholeModels)
        m_pInteraction->setStepSelectModeToAll(true, false);
}

void CutterPathDesignArea::__clearActivationMeshHighlight()
{
    Scene* scene = m_pInteraction ? m_pInteraction->getScene() : nullptr;
    if (scene) {
        for (const auto& entry : m_stActiveHighlightTargets.faceSelection) {
            Mesh* mesh = scene->getMeshById(entry.first);
            if (!mesh || mesh->kind != MeshType::StepModel)
                continue;
            mesh->pickedFace = -1;
            mesh->selectedFaces.clear();
        }
    }
    if (m_pInteraction)
        m_pInteraction->unSelectedMeshes();
    m_stActiveHighlightTargets = ActivationHighlightTargets();
}
