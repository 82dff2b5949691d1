/*
 * Asks the source service to synchronise the pins and, when that reports a change, rewrites the
 * selections that involve a pin mesh. The two maps, keyed by operation id, work together:
 * baseSelections holds the selection that is wanted, writtenSelections the one last stored from
 * here. Comparing the latter with the operation's current selection tells a user's edit from this
 * code's own write.
 */
#include "pcb/workflow/alignment/PCBEditablePinObserver.h"

#include "model/Coordinates.h"
#include "model/Paths.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"
#include "scene/Scene.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Interaction.h"

#include <set>

namespace {

void collectPinUuids(const PCBRegistrationPinState& pins, std::set<std::string>& uuids)
{
    for (const PCBPointInfo& point : pins.positions)
        for (const QString& uuid : point.geometryReference.meshUuids)
            uuids.insert(uuid.toStdString());
}

} // namespace

PCBEditablePinObserver::PCBEditablePinObserver(Interaction* facade, ProjectRecord project,
                                               QObject* parent)
    : QObject(parent), interaction(facade), projectRecord(std::move(project))
{
}

void PCBEditablePinObserver::onAboutToBlock()
{
    ProjectInfo& project = projectRecord.info();
    // Emptying both maps keeps an old base from being applied when the editable state comes back.
    if (project.bCurSchemeWidget || !PCBSourceService::hasEditableRegistrationPins(project) ||
        project.SchemeInfoPCB.bReadOnly || !interaction) {
        baseSelections.clear();
        writtenSelections.clear();
        return;
    }
    // Ids are collected before and after the synchronisation, since an operation may still name a
    // mesh that this call replaces.
    std::set<std::string> pinUuids;
    collectPinUuids(project.SchemeInfoPCB.registrationPins, pinUuids);
    Scene* scene = interaction->getScene();
    if (!PCBSourceService::synchronizeEditableRegistrationPins(projectRecord, scene))
        return;
    collectPinUuids(project.SchemeInfoPCB.registrationPins, pinUuids);

    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (Paths* operation : system->getPath()) {
            if (!operation)
                continue;
            const std::string id = operation->getId();
            const std::vector<std::string> current = operation->getSelectedMeshesUuid();
            auto base = baseSelections.find(id);
            // An operation already in the map skips the pin test: while its pin is missing, its
            // current selection may name no pin at all.
            if (base == baseSelections.end()) {
                bool usesPin = false;
                for (const std::string& uuid : current)
                    usesPin = usesPin || pinUuids.count(uuid) > 0;
                if (!usesPin)
                    continue;
            }
            // Example: base {A, pin} was written as {A} while the pin was missing. If the
            // operation still has {A}, the base stays and the pin can return; if it now has {A,
            // B}, the user changed it and {A, B} becomes the base.
            const auto written = writtenSelections.find(id);
            if (base == baseSelections.end() || written == writtenSelections.end() ||
                written->second != current)
                baseSelections[id] = current;
            // Only the written copy is filtered, so missing ids stay in the base. Without a scene
            // the written selection is empty.
            std::vector<std::string> filtered;
            for (const std::string& uuid : baseSelections[id])
                if (scene && scene->getMeshById(uuid))
                    filtered.push_back(uuid);
            operation->setSelectedMeshesUuid(filtered);
            writtenSelections[id] = filtered;
            interaction->deletePathMeshesFromPaths(operation);
            operation->setMapGcodeMeshesUuid({});
            operation->setPathState(PathState::None);
            if (pathCardRefresh)
                pathCardRefresh(QString::fromStdString(id));
        }
    }
    if (QWidget* view = interaction->getParentWidget())
        view->update();
}
