// What is shown: the stored show states of layers and operations applied to
// the scene outside the preview.
#include "ui/design/CutterPathDesignArea.h"

#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "workspace/Interaction.h"

// Walks the coordinate systems of the project and gives each mesh of a layer or operation the
// stored show state of its owner. sltShowOrHideToolPath() is narrower: it works on the current
// system and takes its flag from the caller. Null entries are skipped, and without m_pInteraction
// nothing happens.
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
    // Changes the scene only: the operation's stored show state stays as it was, and
    // __applyAllToolPathShowState() would bring it back.
    for (const Paths* path : system->getPath()) {
        if (!path || path->getId() != id)
            continue;
        // find() and end() must come from the same map, so one copy is taken for all keys. With
        // keys 1 and 3 and a map holding 1 and 2, only the meshes under 1 change.
        const Paths::GcodeMeshesUuidMap meshes = path->getMapGcodeMeshesUuid();
        for (const int key : keys) {
            const auto found = meshes.find(key);
            if (found != meshes.end())
                for (const std::string& meshId : found->second)
                    m_pInteraction->showOrhideToolPath(meshId, bFlag, 0);
        }
    }
}
