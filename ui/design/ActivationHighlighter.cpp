#include "ui/design/ActivationHighlighter.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Interaction.h"

void ActivationHighlighter::highlight(Paths* path, bool choosing)
{
    if (choosing)
        return;
    clear();
    if (!path)
        return;
    const ActivationHighlightTargets targets = ActivationHighlight::targetsFor(path);
    if (targets.empty())
        return;
    apply(path, targets);
    m_targets = targets;
}

void ActivationHighlighter::apply(Paths* path, const ActivationHighlightTargets& targets)
{
    if (targets.empty() || !m_facade)
        return;
    const bool wholeModels = ActivationHighlight::selectsWholeModels(path, targets);
    if (!wholeModels)
        m_facade->setStepSelectModeToAll(false, false);
    m_facade->selectedMeshes(targets.meshIds);
    if (m_facade->getScene()) {
        for (Mesh* mesh : m_facade->getSelectedMeshes()) {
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
        m_facade->setStepSelectModeToAll(true, false);
}

void ActivationHighlighter::clear()
{
    Scene* scene = m_facade ? m_facade->getScene() : nullptr;
    if (scene) {
        for (const auto& entry : m_targets.faceSelection) {
            Mesh* mesh = scene->getMeshById(entry.first);
            if (!mesh || mesh->kind != MeshType::StepModel)
                continue;
            mesh->pickedFace = -1;
            mesh->selectedFaces.clear();
        }
    }
    if (m_facade)
        m_facade->unSelectedMeshes();
    m_targets = ActivationHighlightTargets();
}
