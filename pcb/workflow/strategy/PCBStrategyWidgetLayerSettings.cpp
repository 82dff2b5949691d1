// The page's setters through which the cards write into the project, and
// the summary of the side's processes.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "model/Coordinates.h"
#include "model/Paths.h"
#include "pcb/model/PCBJson.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/toolpath/PCBClearanceHeights.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidgetUi.h"
#include "project/ProjectInfo.h"
#include "schemes/core/SchemeScenePort.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QLabel>
#include <QSet>

namespace {

// The side's process of that type; an Outline process without layer files
// stands for none (the outline fallback takes its place).
PCBLayerStrategyInfo* settableStrategy(SchemeInfoPCB& pcb, PCBExecutionSide side, PCBLayerType type)
{
    PCBLayerStrategyInfo* strategy = findLayerStrategy(pcb, side, type);
    // Null sends setLayerEnabled and setLayerTool to PCBOutlineSelectionService, so that the edit
    // lands in the fallback state and not in a process that has nothing to cut.
    if (strategy && type == PCBLayerType::Outline && strategy->sourceIds.isEmpty())
        return nullptr;
    return strategy;
}

// The dowel-pin operations drill the old depth: out of date, their
// toolpaths hidden.
void invalidateDowelPinOperations(const ProjectInfo& project, SchemeScenePort* scene)
{
    // Collected into a set once, so that the test of every selected mesh below is a plain lookup.
    QSet<QString> pinMeshes;
    for (const PCBPointInfo& position : project.SchemeInfoPCB.registrationPins.positions)
        for (const QString& uuid : position.geometryReference.meshUuids)
            pinMeshes.insert(uuid);
    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (Paths* path : system->getPath()) {
            // One pin among the selected meshes is enough, so an operation that drills pins
            // together with other holes is invalidated as a whole.
            bool pins = false;
            for (const std::string& uuid : path->getSelectedMeshesUuid())
                pins = pins || pinMeshes.contains(QString::fromStdString(uuid));
            if (!pins)
                continue;
            path->setPathState(static_cast<PathState>(0));
            // The state has been written by now, with or without a scene; only the hiding needs
            // one.
            if (!scene)
                continue;
            // What gets hidden are the ids in the path's gcode map, not the selected mesh ids
            // compared above.
            for (const auto& entry : path->getMapGcodeMeshesUuid())
                for (const std::string& uuid : entry.second)
                    scene->showToolpath(uuid, false, 1);
        }
    }
}

} // namespace

// The switch is stored in several places that have to agree: the process, its source files and,
// for drilling, the side's hole groups. An outline without a process of its own is switched
// through the selection service instead.
void PCBStrategyWidget::setLayerEnabled(PCBLayerType type, bool enabled)
{
    ProjectInfo& project = record.info();
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    // Edits of a read-only part would look applied and vanish on save.
    if (pcb.bReadOnly)
        return;
    PCBLayerStrategyInfo* strategy = settableStrategy(pcb, pageSide, type);
    if (!strategy) {
        // For other types a missing process means there is nothing to switch. The service is given
        // the outline's source side, which can differ from this page's side, and when it answers
        // false the record stays unmarked.
        if (type != PCBLayerType::Outline ||
            !PCBOutlineSelectionService::setMachiningEnabled(
                project, PCBOutlineSelectionService::sourceSide(pcb), enabled))
            return;
    } else {
        // An unchanged value ends here, so a repeated signal neither marks the record nor reaches
        // the listeners.
        if (strategy->machiningEnabled == enabled)
            return;
        strategy->machiningEnabled = enabled;
        // Only files the process lists follow it. For Soldermask the file must also be a
        // soldermask layer itself: if the process lists a copper file as well, that file keeps its
        // own flag.
        for (PCBSourceRecord& source : pcb.sources)
            if (strategy->sourceIds.contains(source.sourceId) &&
                (type != PCBLayerType::Soldermask || source.layerType == PCBLayerType::Soldermask))
                source.machiningEnabled = enabled;
        // Each hole group has a flag of its own, and groups drilled from the other side keep
        // theirs.
        if (type == PCBLayerType::Drill)
            for (PCBDrillGroupInfo& group : pcb.drillGroups)
                if (group.executionSide == pageSide)
                    group.machiningEnabled = enabled;
    }
    record.markChanged();
    // The page is not rebuilt here, so its count is updated directly.
    updateSummary();
    emit sigStrategyChanged();
}

void PCBStrategyWidget::updateSummary()
{
    const ProjectInfo& project = record.info();
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    // The processes the page shows a card with a switch for.
    int enabled = 0;
    // The return value is the number of processes; the number switched on comes back through
    // `enabled`.
    int processes = countLayerProcesses(pcb, enabled);
    // An outline without a mapped layer counts as one more process, on the page of the side that
    // cuts it. With two layer processes switched on and an outline not yet selected, the text
    // reads 3 processes, 2 enabled.
    if (outlineMachiningSide(pcb.boardMode) == pageSide) {
        const PCBOutlineViewState view = PCBOutlineSelectionService::viewState(
            boardScene(), project, PCBOutlineSelectionService::sourceSide(pcb));
        if (view.configurable && !view.mappedOutlineAvailable) {
            ++processes;
            // Adds 0 or 1. An outline that is not ready counts as off even when its flag is set,
            // just as the fallback card's switch stays off until then.
            enabled += view.ready && view.machiningEnabled;
        }
    }
    ui->labelSummary->setText(
        QCoreApplication::translate("PCBStrategyWidget", "%1 processes  \u00b7  %2 enabled")
            .arg(processes)
            .arg(enabled));
}

void PCBStrategyWidget::updateClearanceNote()
{
    const PCBClearanceHeights heights = PCBClearance::forJob();
    // Format 'g' drops trailing zeros: 5.0 is shown as 5 and 2.25 as 2.25.
    ui->labelClearance->setText(
        QCoreApplication::translate("PCBStrategyWidget",
                                    "Clearance height %1 mm, retract height %2 mm above the "
                                    "board, from the operation defaults.")
            .arg(QString::number(heights.clearanceMm, 'g', 6),
                 QString::number(heights.retractMm, 'g', 6)));
}

void PCBStrategyWidget::setLayerParameter(PCBLayerType type, const QString& key,
                                          const QJsonValue& value)
{
    ProjectInfo& project = record.info();
    if (project.SchemeInfoPCB.bReadOnly)
        return;
    PCBLayerStrategyInfo* strategy = findLayerStrategy(project.SchemeInfoPCB, pageSide, type);
    // An equal value ends here, before the dowel-pin operations could be invalidated for nothing.
    if (!strategy || strategy->parameters.value(key) == value)
        return;
    strategy->parameters.insert(key, value);
    // Of all the parameters set here, only this depth puts existing operations out of date, and
    // only after the new value has been stored.
    if (type == PCBLayerType::Drill && key == QLatin1String("registrationPinEndDepthMm"))
        invalidateDowelPinOperations(project, scenePort);
    record.markChanged();
    emit sigStrategyChanged();
}

// `slot` counts only for Copper, which can hold several tools; other types have one tool and
// ignore it. A negative slot is refused for every type.
void PCBStrategyWidget::setLayerTool(PCBLayerType type, const QString& toolId, int slot)
{
    ProjectInfo& project = record.info();
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (pcb.bReadOnly || slot < 0)
        return;
    PCBLayerStrategyInfo* strategy = settableStrategy(pcb, pageSide, type);
    if (!strategy) {
        // The fallback outline keeps its tool in its own state on the outline's source side.
        // Nothing is marked or announced unless the service accepts the tool.
        if (type == PCBLayerType::Outline &&
            PCBOutlineSelectionService::setTool(
                project, PCBOutlineSelectionService::sourceSide(pcb), toolId)) {
            record.markChanged();
            emit sigStrategyChanged();
        }
        return;
    }
    if (type != PCBLayerType::Copper) {
        if (strategy->toolId == toolId)
            return;
        strategy->toolId = toolId;
        record.markChanged();
        emit sigStrategyChanged();
        return;
    }
    // The list is padded with empty ids up to the slot: {a} with tool c for slot 2 becomes {a,
    // empty, c}. The same padding makes the at(slot) below valid.
    QStringList tools = copperToolIdList(*strategy);
    while (tools.size() <= slot)
        tools.append(QString());
    if (tools.at(slot) == toolId)
        return;
    // Taken before the slot is overwritten. Only the exchange of one tool for another counts as a
    // replacement; filling an empty slot or clearing one is an ordinary edit.
    const bool replacement = !tools.at(slot).isEmpty() && !toolId.isEmpty();
    tools[slot] = toolId;
    // Only empty ids at the end are dropped. One in the middle stays, because removing it would
    // move the later tools into other slots: clearing slot 2 of {a, empty, c} leaves {a}, while
    // clearing slot 0 leaves two empty ids before c.
    while (!tools.isEmpty() && tools.last().isEmpty())
        tools.removeLast();
    strategy->parameters.insert(QStringLiteral("copperToolIds"), PCBJson::stringListToJson(tools));
    // The single tool id always mirrors slot 0, so it is empty when that slot is, even if later
    // slots hold tools.
    strategy->toolId = tools.isEmpty() ? QString() : tools.first();
    record.markChanged();
    if (replacement) {
        // The handler of the replacement may refresh other pages; this one
        // must not rebuild under the selector that made the change.
        const bool saved = copperToolReplacing;
        // The former value is put back afterwards and not plain false, so that a nested
        // replacement started by the handler does not end the protection of the outer one.
        copperToolReplacing = true;
        emit sigCopperToolReplaced();
        copperToolReplacing = saved;
    } else {
        emit sigStrategyChanged();
    }
}

void PCBStrategyWidget::setDrillGroupTool(const QString& groupId, const QString& toolId)
{
    SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    if (pcb.bReadOnly)
        return;
    // Stops at the first group with this id on the page's side; a group of the other side with the
    // same id is passed over. An unknown id changes nothing and announces nothing.
    for (PCBDrillGroupInfo& group : pcb.drillGroups) {
        if (group.executionSide != pageSide || group.groupId != groupId)
            continue;
        if (group.toolId == toolId)
            return;
        group.toolId = toolId;
        record.markChanged();
        emit sigStrategyChanged();
        return;
    }
}
