// What is shown: the preview panel's display toggles while a preview is
// open, and the stored show states of layers and operations applied to the
// scene outside it.
#include "CutterPathDesignArea.h"

#include "Graphics.h"
#include "Interaction.h"
#include "PreviewFacade.h"
#include "ProjectManager.h"

void CutterPathDesignArea::sltShowToolPathChanged(bool bVisible)
{
    if (!m_bPreviewActive)
        return;
    if (PreviewFacade* preview = __previewFacade())
        preview->SetPathLineVisible(bVisible);
}

void CutterPathDesignArea::sltShowMaterialChanged(bool bVisible)
{
    if (!m_bPreviewActive)
        return;
    if (PreviewFacade* preview = __previewFacade())
        preview->SetVisible(bVisible);
}

void CutterPathDesignArea::sltShowToolChanged(bool bVisible)
{
    if (!m_bPreviewActive)
        return;
    if (PreviewFacade* preview = __previewFacade())
        preview->SetToolVisible(bVisible);
}

void CutterPathDesignArea::sltShowTextureChanged(bool bVisible)
{
    if (!m_bPreviewActive)
        return;
    if (PreviewFacade* preview = __previewFacade())
        preview->SetTextureVisible(bVisible);
}

void CutterPathDesignArea::sltShowSpeedChanged(bool bValue)
{
    if (!m_bPreviewActive)
        return;
    m_nPreviewSpeedLevel = bValue ? 4 : 0;
    if (PreviewFacade* preview = __previewFacade())
        preview->SetSimulationSpeedLevel(m_nPreviewSpeedLevel);
    __syncPreviewSpeedButtonSelection(m_nPreviewSpeedLevel);
}

void CutterPathDesignArea::sltShowModelChanged(int state)
{
    if (!m_bPreviewActive || !m_pInteraction)
        return;
    const bool show = state == Qt::Checked;
    // Unpickable either way: nothing is picked while the preview is open.
    if (!m_setPreviewModelMeshIds.empty()) {
        for (const std::string& id : m_setPreviewModelMeshIds)
            m_pInteraction->showOrhideToolPath(id, show, 1);
        return;
    }
    ProjectManager& projects = ProjectManager::getInstance();
    for (const Graphics* model : projects.getProjectInfo().lst3DModels)
        if (model)
            for (const std::string& id : model->getMeshesUuidList())
                m_pInteraction->showOrhideToolPath(id, show, 1);
    if (const Coordinates* system = projects.getCurCoordinates())
        for (const Graphics* layer : system->getGraphics())
            if (layer)
                for (const std::string& id : layer->getMeshesUuidList())
                    m_pInteraction->showOrhideToolPath(id, show, 1);
}

void CutterPathDesignArea::__applyAll2DGraphicsShowState()
{
    if (!m_pInteraction)
        return;
    for (const Coordinates* system : ProjectManager::getInstance().getProjectInfo().lstCoordinate)
        if (system)
            for (const Graphics* layer : system->getGraphics())
                if (layer)
                    for (const std::string& id : layer->getMeshesUuidList())
                        m_pInteraction->showOrhideToolPath(id, layer->getShowState(), 2);
}

void CutterPathDesignArea::__applyAllToolPathShowState()
{
    if (!m_pInteraction)
        return;
    for (const Coordinates* system : ProjectManager::getInstance().getProjectInfo().lstCoordinate)
        if (system)
            for (const Paths* path : system->getPath())
                if (path)
                    for (const auto& entry : path->getMapGcodeMeshesUuid())
                        for (const std::string& id : entry.second)
                            m_pInteraction->showOrhideToolPath(id, path->getShowState(), 2);
}

void CutterPathDesignArea::sltShowOrHideToolPath(std::string id, std::vector<int> keys, bool bFlag)
{
    const Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system || !m_pInteraction)
        return;
    for (const Paths* path : system->getPath()) {
        if (!path || path->getId() != id)
            continue;
        const Paths::GcodeMeshesUuidMap meshes = path->getMapGcodeMeshesUuid();
        for (const int key : keys) {
            const auto found = meshes.find(key);
            if (found != meshes.end())
                for (const std::string& meshId : found->second)
                    m_pInteraction->showOrhideToolPath(meshId, bFlag, 0);
        }
    }
}
