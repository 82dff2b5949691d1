// Taking one layer source out of the project with its scene layers, and
// rebuilding the sources of a project saved before its layers had any.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "pcb/model/SchemeInfoPCB.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/services/PcbSceneContext.h"
#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QPair>
#include <QUuid>

#include <algorithm>

// Removes the source's layers from the coordinate systems, the scene and memory, then its record
// and its id in the layer strategies. A false return means that nothing was touched: no scene
// context, an empty or unknown id, or a read-only project.
bool PCBSourceService::deleteSource(const ProjectRecord& record, const QString& sourceId,
                                    PcbSceneContext* interaction)
{
    ProjectInfo& project = record.info();
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (!interaction || sourceId.isEmpty() || pcb.bReadOnly)
        return false;
    int index = -1;
    for (int i = 0; i < pcb.sources.size() && index < 0; ++i)
        if (pcb.sources[i].sourceId == sourceId)
            index = i;
    if (index < 0)
        return false;

    const PCBSourceRecord removed = pcb.sources[index];
    QList<Graphics*> doomed = graphicsForReference(project, removed.objectReference);
    // A shared outline has a second set of layers for the Bottom side. A layer found under both
    // references is added once, since the loop further down deletes each entry of the list.
    for (Graphics* layer : graphicsForReference(project, removed.sharedBottomObjectReference))
        if (!doomed.contains(layer))
            doomed.append(layer);

    interaction->clearSelection();
    // Every listing goes first, so that no system keeps a freed layer.
    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        // The list is a working copy, so the shortened version has to be written back with
        // setGraphics below.
        QList<Graphics*> layers = system->getGraphics();
        const int before = layers.size();
        // Walking backwards keeps the indices still to be visited valid while entries are removed.
        for (int i = layers.size() - 1; i >= 0; --i)
            if (doomed.contains(layers[i]))
                layers.removeAt(i);
        if (layers.size() != before)
            system->setGraphics(layers);
    }
    Scene* scene = pcbSceneOf(interaction);
    for (Graphics* layer : doomed) {
        // The meshes are looked up before deleteLayer, while the layer's uuids still lead to them.
        // Without a scene the list stays empty, so the retire loop never uses a null scene.
        std::vector<Mesh*> meshes;
        for (const std::string& uuid : layer->getMeshesUuidList())
            if (Mesh* mesh = scene ? scene->getMeshById(uuid) : nullptr)
                meshes.push_back(mesh);
        interaction->deleteLayer(layer);
        // Taken out for good: the scene frees them once no history can
        // bring them back.
        for (Mesh* mesh : meshes)
            scene->retire(mesh);
        delete layer;
    }

    pcb.sources.removeAt(index);
    // A strategy left without sources has nothing to machine and is switched off. One that still
    // has another source keeps its setting.
    for (PCBLayerStrategyInfo& strategy : pcb.layerStrategies) {
        strategy.sourceIds.removeAll(sourceId);
        if (strategy.sourceIds.isEmpty())
            strategy.machiningEnabled = false;
    }
    refreshBoardMode(pcb);
    record.markChanged();
    return true;
}

// Normalizes the names of derived layers first, then builds source records from layer names if the
// project has none. The result tells whether anything changed; marking the project as changed is
// left to the caller.
bool PCBSourceService::recoverLegacySources(ProjectInfo& project)
{
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (project.emSchemeType != SchemeType::PCB || pcb.bReadOnly)
        return false;
    // In the loop below the renaming call stands before the "||", so it still runs for the
    // remaining layers once renamed is true.
    bool renamed = false;
    for (Coordinates* system : project.lstCoordinate)
        if (system)
            for (Graphics* layer : system->getGraphics())
                if (layer)
                    renamed = normalizeDerivedLayerName(layer, derivedLayerKind(layer)) || renamed;
    // Existing records are never rebuilt or merged, which makes a second call harmless.
    if (!pcb.sources.isEmpty())
        return renamed;

    // Layers that came from one file share its name before the last "--".
    QList<QPair<QString, QList<Graphics*>>> groups;
    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (Graphics* layer : system->getGraphics()) {
            if (!layer || static_cast<int>(layer->getType()) != pcbsource::kBoardLayerKind ||
                derivedLayerKind(layer) != DerivedLayer::None)
                continue;
            QString name = layer->getName().trimmed();
            // "board.gtl--Copper" gives "board.gtl", and "a--b--c" gives "a--b". A name that
            // begins with its only "--" is kept whole, because cutting at 0 would leave nothing.
            const int cut = name.lastIndexOf(QLatin1String("--"));
            if (cut > 0)
                name = name.left(cut).trimmed();
            if (name.isEmpty())
                name = QStringLiteral("Imported PCB file");
            // Names differing only in case fall into one group, which keeps the spelling met
            // first.
            auto group = std::find_if(groups.begin(), groups.end(), [&name](const auto& g) {
                return g.first.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (group == groups.end())
                groups.append({name, {layer}});
            else
                group->second.append(layer);
        }
    }
    for (const auto& [name, layers] : groups) {
        PCBSourceRecord record;
        record.sourceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        record.originalFileName = name;
        record.displayName = name;
        // A bare name is enough here: text that cannot be read merely adds no evidence, and the
        // suffix and words still count.
        const Classification found = classifyFile(name);
        record.sourceSide = found.side;
        record.executionSide = executionSide(found.side);
        record.layerType = found.layerType;
        // One known value, side or type, is enough to credit the file name as the source of the
        // classification.
        record.classificationSource =
            found.side != PCBSourceSide::Unknown || found.layerType != PCBLayerType::Unknown
                ? PCBClassificationSource::FileName
                : PCBClassificationSource::Unknown;
        record.strMappingState = QStringLiteral("NeedsReview");
        record.preserveImportMappingPosition = true;
        record.mappingReason = QStringLiteral(
            "Recovered from the scene without the original path; verify the inferred mapping.");
        // Drill is the only type that gives "Excellon"; every other one, Unknown included, is
        // recorded as "Gerber".
        record.strSourceKind = record.layerType == PCBLayerType::Drill ? QStringLiteral("Excellon")
                                                                       : QStringLiteral("Gerber");
        record.status = PCBParseStatus::Ready;
        record.capabilityVersion = QStringLiteral("legacy-import-v1");
        appendGraphicsToReference(record.objectReference, layers);
        pcb.sources.append(record);
    }
    refreshBoardMode(pcb);
    return renamed || !groups.isEmpty();
}
