// The scene layers a PCB reference designates.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectInfo.h"

#include <QSet>

// Walks the project's coordinates and their layers in order and collects the board layers that
// carry the reference's graphicsId or own at least one of its mesh uuids. The reference keeps a
// single layer id, so further layers are found through their meshes.
QList<Graphics*> PCBSourceService::graphicsForReference(const ProjectInfo& project,
                                                        const PCBObjectReference& reference)
{
    QList<Graphics*> found;
    if (!reference.hasReference())
        return found;
    QSet<QByteArray> uuids;
    for (const QString& uuid : reference.meshUuids)
        uuids.insert(uuid.toUtf8());
    for (const Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (Graphics* layer : system->getGraphics()) {
            // The contains test keeps a layer listed under two coordinates from being returned
            // twice.
            if (!layer || static_cast<int>(layer->getType()) != pcbsource::kBoardLayerKind ||
                found.contains(layer))
                continue;
            // An id match ends the uuid loop on its first pass.
            bool designated = layer->getId() == reference.graphicsId;
            for (const std::string& uuid : layer->getMeshesUuidList()) {
                if (designated)
                    break;
                designated = uuids.contains(QByteArray::fromStdString(uuid));
            }
            if (designated)
                found.append(layer);
        }
    }
    return found;
}
