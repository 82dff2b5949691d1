// Taking one layer source out of the project with its scene layers.
#include "pcb/services/source/PCBSourceService.h"

#include "pcb/model/SchemeInfoPCB.h"

#include "commands/WorkspaceServices.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/Interaction.h"

bool PCBSourceService::deleteSource(const QString& sourceId, Interaction* interaction)
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (!interaction || sourceId.isEmpty() || pcb.bReadOnly)
        return false;
    int index = -1;
    for (int i = 0; i < pcb.sources.size() && index < 0; ++i)
        if (pcb.sources[i].sourceId == sourceId)
            index = i;
    if (index < 0)
        return false;

    const PCBSourceRecord record = pcb.sources[index];
    QList<Graphics*> doomed = graphicsForReference(project, record.objectReference);
    for (Graphics* layer : graphicsForReference(project, record.sharedBottomObjectReference))
        if (!doomed.contains(layer))
            doomed.append(layer);

    interaction->unSelectedMeshes();
    // Every listing goes first, so that no system keeps a freed layer.
    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        QList<Graphics*> layers = system->getGraphics();
        const int before = layers.size();
        for (int i = layers.size() - 1; i >= 0; --i)
            if (doomed.contains(layers[i]))
                layers.removeAt(i);
        if (layers.size() != before)
            system->setGraphics(layers);
    }
    Scene* scene = WorkspaceServices::get().scene();
    for (Graphics* layer : doomed) {
        std::vector<Mesh*> meshes;
        for (const std::string& uuid : layer->getMeshesUuidList())
            if (Mesh* mesh = scene ? scene->getMeshById(uuid) : nullptr)
                meshes.push_back(mesh);
        interaction->deleteModelGraphics(layer);
        // Taken out for good: the scene frees them once no history can
        // bring them back.
        for (Mesh* mesh : meshes)
            scene->retire(mesh);
        delete layer;
    }

    pcb.sources.removeAt(index);
    for (PCBLayerStrategyInfo& strategy : pcb.layerStrategies) {
        strategy.sourceIds.removeAll(sourceId);
        if (strategy.sourceIds.isEmpty())
            strategy.machiningEnabled = false;
    }
    refreshBoardMode(pcb);
    projects.setIsProjectChanged(true);
    return true;
}
