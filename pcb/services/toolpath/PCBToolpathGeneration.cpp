// The checks of the PCB toolpath generation and its copper processes: the
// cutters they name and the geometry they machine.
#include "pcb/services/toolpath/PCBToolpathGeneration.h"

#include "library/CutterLibraryStore.h"
#include "model/Tool.h"
#include "pcb/model/PCBJson.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBBoardPlacementChecks.h"
#include "pcb/services/toolpath/PCBCopperInsideOutline.h"
#include "pcb/services/toolpath/PCBLaserToolpathBuilder.h"
#include "pcb/services/toolpath/PCBMachiningMeshIds.h"
#include "pcb/services/toolpath/PCBMechanicalToolpathBuilder.h"
#include "pcb/services/toolpath/PCBMechanicalToolpathBuilderDetail.h"
#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilder.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectManager.h"

#include <QObject>

#include <algorithm>

namespace {

using Shared = PCBToolpathBuilderShared;

// The pointers lead into `pcb.layerStrategies`, so the list must not change while the result is in
// use. Disabled copper processes are left out, which is why an empty result means no copper work
// at all.
QList<const PCBLayerStrategyInfo*> copperProcesses(const SchemeInfoPCB& pcb)
{
    QList<const PCBLayerStrategyInfo*> found;
    for (const PCBLayerStrategyInfo& process : pcb.layerStrategies)
        if (process.machiningEnabled && process.layerType == PCBLayerType::Copper)
            found.append(&process);
    return found;
}

// Either target may be null and is then skipped, so the checks can report without asking what the
// caller wanted to know.
void report(PCBExecutionSide* side, PCBExecutionSide value, PCBLayerType* layer,
            PCBLayerType layerValue)
{
    if (side)
        *side = value;
    if (layer)
        *layer = layerValue;
}

} // namespace

bool PCBToolpathGeneration::canGenerate(Scene* scene, QString* error, PCBExecutionSide* side,
                                        PCBLayerType* layer) const
{
    return runChecks(scene, error, side, layer, true);
}

bool PCBToolpathGeneration::canGenerateConfiguration(Scene* scene, QString* error) const
{
    return runChecks(scene, error, nullptr, nullptr, false);
}

// Runs the checks in a fixed order and stops at the first failure, so the error text and the
// reported side and layer describe the same problem: outline, presence of any process, copper,
// soldermask, laser, mechanical, then board placement. Without geometry the builders'
// configuration checks stand in for their full ones and placement is not looked at.
bool PCBToolpathGeneration::runChecks(Scene* scene, QString* error, PCBExecutionSide* side,
                                      PCBLayerType* layer, bool withGeometry) const
{
    // Reset before any check, so that a failure tied to no process, such as nothing being enabled,
    // leaves Unassigned and Unknown instead of values the caller had from an earlier call.
    report(side, PCBExecutionSide::Unassigned, layer, PCBLayerType::Unknown);
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;

    const PCBExecutionSide outlineSide = PCBOutlineSelectionService::sourceSide(pcb);
    if (outlineSide == PCBExecutionSide::Top || outlineSide == PCBExecutionSide::Bottom) {
        const PCBOutlineViewState view =
            PCBOutlineSelectionService::viewState(scene, project, outlineSide);
        // Only an outline that is in use in double-line mode can stop the run here, and only while
        // it is not ready; its own message becomes the error.
        if (view.usesThisOutline && view.mode == PCBOutlineFallbackMode::DoubleLine &&
            !view.ready) {
            Shared::setError(error, view.message);
            // The layer target is passed as null on purpose: it keeps the Unknown set above, and
            // only the side is named.
            report(side, outlineSide, nullptr, PCBLayerType::Unknown);
            return false;
        }
    }

    const QList<const PCBLayerStrategyInfo*> copper = copperProcesses(pcb);
    if (copper.isEmpty() && !PCBSoldermaskToolpathBuilder::hasEnabledProcesses(project) &&
        !PCBLaserToolpathBuilder::hasEnabledProcesses(project) &&
        !PCBMechanicalToolpathBuilder::hasEnabledProcesses(project)) {
        Shared::setError(error, QObject::tr("Enable at least one PCB machining process."));
        return false;
    }
    for (const PCBLayerStrategyInfo* process : copper)
        if (!validateCopperStrategy(scene, project, *process, error, withGeometry)) {
            report(side, process->executionSide, layer, PCBLayerType::Copper);
            return false;
        }

    // Shared by the three builder checks below, which run whether or not their processes are
    // enabled.
    PCBExecutionSide failed = PCBExecutionSide::Unassigned;
    const bool mask =
        withGeometry
            ? PCBSoldermaskToolpathBuilder::validate(scene, project, error, &failed)
            : PCBSoldermaskToolpathBuilder::validateConfiguration(scene, project, error, &failed);
    if (!mask) {
        report(side, failed, layer, PCBLayerType::Soldermask);
        return false;
    }
    const bool laser =
        withGeometry
            ? PCBLaserToolpathBuilder::validate(scene, project, error, &failed)
            : PCBLaserToolpathBuilder::validateConfiguration(scene, project, error, &failed);
    if (!laser) {
        report(side, failed, layer, PCBLayerType::Silkscreen);
        return false;
    }
    PCBLayerType failedLayer = PCBLayerType::Unknown;
    const bool mechanical =
        withGeometry
            ? PCBMechanicalToolpathBuilder::validate(scene, project, error, &failed, &failedLayer)
            : PCBMechanicalToolpathBuilder::validateConfiguration(scene, project, error, &failed,
                                                                  &failedLayer);
    if (!mechanical) {
        report(side, failed, layer, failedLayer);
        return false;
    }
    if (withGeometry && !boardPlacementHolds(scene, project, error, side, layer))
        return false;
    // Success empties the error text, so a message left from an earlier failed check does not
    // linger with the caller.
    Shared::setError(error, QString());
    return true;
}

bool PCBToolpathGeneration::boardPlacementHolds(Scene* scene, const ProjectInfo& project,
                                                QString* error, PCBExecutionSide* side,
                                                PCBLayerType* layer)
{
    const QString offStock = PCBBoardPlacement::offStockText(project, scene);
    if (!offStock.isEmpty()) {
        Shared::setError(error, offStock);
        // The side and layer are left as they came in, because a board off its stock belongs to no
        // single process.
        return false;
    }
    const QString pinOverBoard = PCBBoardPlacement::pinOverBoardText(project, scene);
    if (!pinOverBoard.isEmpty()) {
        Shared::setError(error, pinOverBoard);
        report(side, PCBExecutionSide::Top, layer, PCBLayerType::Drill);
        return false;
    }
    return true;
}

// Goes from cheap to costly: side, cutters, copper meshes, outline, and last whether the copper
// stays inside the outline. Without geometry it ends after the cutters, so the scene is not read.
// createPaths repeats the full form for each process before it builds a pocket.
bool PCBToolpathGeneration::validateCopperStrategy(Scene* scene, const ProjectInfo& project,
                                                   const PCBLayerStrategyInfo& process,
                                                   QString* error, bool withGeometry)
{
    if (process.executionSide == PCBExecutionSide::Unassigned) {
        Shared::setError(error, QObject::tr("The copper machining side is not assigned."));
        return false;
    }
    // Loaded only to prove that the cutters exist; the list is dropped on return, and createPaths
    // loads its own.
    QList<Tool> tools;
    if (!loadCopperTools(process, tools, error))
        return false;
    if (!withGeometry)
        return true;
    QStringList meshIds;
    if (!collectProcessCopperMeshes(scene, project, process, meshIds, error))
        return false;
    if (collectOutlineMeshIds(scene, project, process.executionSide).isEmpty()) {
        Shared::setError(error, QObject::tr("No valid PCB outline is available for the %1 copper "
                                            "pocket. Map an Outline file or confirm a manual "
                                            "board outline.")
                                    .arg(Shared::sideName(process.executionSide)));
        return false;
    }
    const QString outside = copperOutsideOutlineText(scene, project, process);
    if (!outside.isEmpty()) {
        Shared::setError(error, outside);
        return false;
    }
    return true;
}

// Fills `tools` with the process's cutters from the library, widest first. On failure to find one
// the list is emptied, so no caller goes on with a partial set.
bool PCBToolpathGeneration::loadCopperTools(const PCBLayerStrategyInfo& process, QList<Tool>& tools,
                                            QString* error)
{
    const QString side = Shared::sideName(process.executionSide);
    QStringList ids =
        PCBJson::stringListFromJson(process.parameters.value(QStringLiteral("copperToolIds")));
    // The single tool id counts only when the process has no id list; the two are not merged.
    if (ids.isEmpty() && !process.toolId.isEmpty())
        ids = QStringList{process.toolId};
    // The first id must not be blank, while later blank ones are skipped below: a list of "a" and
    // " " gives one tool, but " " and "a" is refused.
    if (ids.isEmpty() || ids.first().trimmed().isEmpty()) {
        Shared::setError(error,
                         QObject::tr("Select a machining tool for the %1 copper layer.").arg(side));
        return false;
    }
    tools.clear();
    for (const QString& id : ids) {
        if (id.trimmed().isEmpty())
            continue;
        Tool tool;
        if (!CutterLibraryStore::instance().getCutterFromSql(id, tool)) {
            Shared::setError(
                error, QObject::tr("A selected %1 copper tool is no longer available.").arg(side));
            tools.clear();
            return false;
        }
        tools.append(tool);
    }
    // Sorted by effective diameter, descending. The sort is stable, so cutters of equal width keep
    // the order they were chosen in: 0.2, 0.8 (first), 0.8 (second) becomes 0.8 (first), 0.8
    // (second), 0.2.
    std::stable_sort(tools.begin(), tools.end(), [](const Tool& a, const Tool& b) {
        return PCBMechanicalToolpathBuilderDetail::effectiveToolDiameter(a) >
               PCBMechanicalToolpathBuilderDetail::effectiveToolDiameter(b);
    });
    return true;
}

// Walks the process's sources and appends the mesh ids of each one that still exists, is copper,
// lies on the process's side and may be machined. Other sources are skipped silently; only a
// result with no ids at all is an error.
bool PCBToolpathGeneration::collectProcessCopperMeshes(Scene* scene, const ProjectInfo& project,
                                                       const PCBLayerStrategyInfo& process,
                                                       QStringList& meshIds, QString* error)
{
    // Knows only the ids added in this call, and the test at the end looks at the whole list, so
    // `meshIds` has to come in empty.
    QSet<QString> seen;
    for (const QString& sourceId : process.sourceIds) {
        const PCBSourceRecord* source = Shared::findSource(project.SchemeInfoPCB, sourceId);
        if (!source || source->layerType != PCBLayerType::Copper ||
            source->executionSide != process.executionSide ||
            !PCBSourceService::isMachiningEligible(*source))
            continue;
        for (const QString& id :
             collectSourceMeshIds(scene, project, *source, PCBExecutionSide::Unassigned))
            Shared::appendUniqueMeshId(id, meshIds, seen);
    }
    if (!meshIds.isEmpty())
        return true;
    Shared::setError(error, QObject::tr("No valid %1 copper basic geometry is available.")
                                .arg(Shared::sideName(process.executionSide)));
    return false;
}
