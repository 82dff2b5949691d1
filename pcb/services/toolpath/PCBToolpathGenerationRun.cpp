// One PCB generation run: the former operations detached, the new ones
// built and named by step, each side's coordinate made active for its
// operations, and the commit into the Top and Bottom coordinates or the
// restore of everything as it was.
#include "pcb/services/toolpath/PCBToolpathGeneration.h"

#include "model/Contour2DBasePath.h"
#include "model/Coordinates.h"
#include "model/OperationEnums.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/PcbSceneContext.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBClearanceHeights.h"
#include "pcb/services/toolpath/PCBCopperCutters.h"
#include "pcb/services/toolpath/PCBLaserToolpathBuilder.h"
#include "pcb/services/toolpath/PCBMachiningMeshIds.h"
#include "pcb/services/toolpath/PCBMachiningStepNames.h"
#include "pcb/services/toolpath/PCBMechanicalToolpathBuilder.h"
#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilder.h"
#include "pcb/services/toolpath/PCBToolNumbers.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <memory>
#include <vector>

namespace {

using Shared = PCBToolpathBuilderShared;
// Stands in when a copper process has no numeric "endDepthMm" parameter.
constexpr double kCopperDefaultDepthMm = 0.05;

// Coordinate 0 takes the Top operations and coordinate 1 the Bottom ones. An index past the list,
// an empty slot or a coordinate without a uuid gives null, so callers need a single test.
Coordinates* usableCoordinate(const ProjectInfo& project, int index)
{
    Coordinates* system = project.lstCoordinate.value(index, nullptr);
    return system && !system->getUuid().empty() ? system : nullptr;
}

// The scene meshes that show an operation: its toolpaths and, for a
// contour, its holding tabs.
std::vector<std::string> shownMeshesOf(const Paths& path)
{
    std::vector<std::string> ids;
    for (const auto& entry : path.getMapGcodeMeshesUuid())
        ids.insert(ids.end(), entry.second.begin(), entry.second.end());
    if (const auto* contour = dynamic_cast<const Contour2DBasePath*>(&path))
        for (const support& tab : contour->getSupportList())
            if (!tab.idmesh.empty())
                ids.push_back(tab.idmesh);
    return ids;
}

Scene* sceneOf(PcbSceneContext* interaction)
{
    return interaction ? interaction->currentScene() : nullptr;
}

// Builds one isolation pocket from a process, its sorted cutters and the selected meshes. It
// belongs to the caller through the unique_ptr; recording its side and layer is left to
// createPaths.
std::unique_ptr<Pocket2DPath> copperPocket(const PCBLayerStrategyInfo& process,
                                           const QList<Tool>& tools, const QStringList& selection)
{
    auto path = std::make_unique<Pocket2DPath>();
    path->setType(PathType::Pocket2D);
    // Defaults come first because the values set below must win over them.
    PCBClearance::loadDefaultsAndApply(*path, QStringLiteral("Pocket2DPath.json"));
    const double depth =
        process.parameters.value(QStringLiteral("endDepthMm")).toDouble(kCopperDefaultDepthMm);
    // Emptied first, so the pocket ends up with just the process's cutters, in the widest-first
    // order they arrive in. Each is adapted to the cutting depth by pocketTool before it is added.
    path->clearTools();
    for (const Tool& tool : tools)
        path->appendTool(new Tool(PCBCopperCutters::pocketTool(tool, depth)));
    path->setId(QUuid::createUuid().toString().toStdString());
    path->setPathName(path->getToolNumberStr() + QStringLiteral("Copper"));
    std::vector<std::string> selected;
    for (const QString& id : selection)
        selected.push_back(id.toStdString());
    path->setSelectedMeshesUuid(selected);
    path->setSelectObjCount(static_cast<int32_t>(selected.size()));
    path->setPocketStrategy(PocketStrategy(0));
    path->setDirection(Direction(2));
    path->setPathOrder(PathOrderCLear(0));
    // Depth runs from 0 to the process's value, so a process without one is cut from 0 to 0.05 mm.
    path->getDepth()->setStartDepth(0.0);
    path->getDepth()->setEndDepth(depth);
    return path;
}

} // namespace

PCBToolpathGeneration::~PCBToolpathGeneration()
{
    // A run that neither committed nor restored keeps its former
    // operations: they go back where they were, through the context the
    // run was prepared with.
    reattachDetached(preparedWith);
}

bool PCBToolpathGeneration::prepare(PcbSceneContext* interaction, QString* error)
{
    if (!interaction) {
        Shared::setError(error, QObject::tr("PCB toolpath interaction is unavailable."));
        return false;
    }
    const ProjectRecord record = openProjectRecord(ProjectManager::getInstance());
    // Done before anything is detached: if placement fails, the former operations are still in
    // their coordinates and nothing has to be undone.
    if (!PCBSourceService::reconcileCoordinatePlacement(record, interaction, error))
        return false;
    // An earlier run left unfinished gives its operations back first.
    reattachDetached(interaction);
    preparedWith = interaction;
    ProjectInfo& project = record.info();
    // Kept for two later uses: a restore activates this coordinate again, and a commit prefers it
    // as the one to leave active.
    beforeGenerationCoordinate = project.emCurMachiningAngle;
    sides.clear();

    Scene* scene = sceneOf(interaction);
    for (int index = 0; index < 2; ++index) {
        Coordinates* system = project.lstCoordinate.value(index, nullptr);
        if (!system)
            continue;
        // The list is taken over before the coordinate's own is emptied. From here until commit or
        // restore this object is what holds the former operations, and it has to delete them or
        // give them back.
        detached[index] = system->getPath();
        system->setPath({});
        for (const Paths* path : detached[index])
            if (path)
                for (const std::string& id : shownMeshesOf(*path))
                    if (Mesh* mesh = scene ? scene->getMeshById(id) : nullptr) {
                        // emplace keeps the first value stored for an id. If a mesh turns up
                        // twice, it is already hidden the second time, and overwriting would
                        // record false for a mesh that had been visible.
                        detachedMeshVisibility.emplace(id, mesh->visibility());
                        mesh->show(false);
                    }
    }
    prepared = true;
    Shared::setError(error, QString());
    return true;
}

// Builds all operations in the order copper, laser, soldermask, mechanical, and fills `sides` and
// `layerTypes`, which activateForPath, commitPaths and failureOrigin read later. A single failing
// process discards everything made so far.
QList<Paths*> PCBToolpathGeneration::createPaths(Scene* scene, QString* error)
{
    sides.clear();
    layerTypes.clear();
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    QList<const PCBLayerStrategyInfo*> copper;
    for (const PCBLayerStrategyInfo& process : project.SchemeInfoPCB.layerStrategies)
        if (process.machiningEnabled && process.layerType == PCBLayerType::Copper)
            copper.append(&process);
    if (copper.isEmpty() && !PCBSoldermaskToolpathBuilder::hasEnabledProcesses(project) &&
        !PCBLaserToolpathBuilder::hasEnabledProcesses(project) &&
        !PCBMechanicalToolpathBuilder::hasEnabledProcesses(project)) {
        Shared::setError(error, QObject::tr("Enable at least one PCB machining process."));
        return {};
    }

    // Owns every operation until the very end, so an early return deletes them without further
    // care.
    std::vector<std::unique_ptr<Paths>> made;
    // The maps are keyed by pointer, so they must be emptied together with the operations, or they
    // would keep keys to deleted objects.
    const auto rollBack = [&]() -> QList<Paths*> {
        made.clear();
        sides.clear();
        layerTypes.clear();
        return {};
    };
    // Starts at 1 and grows by one for each copper pocket, so after two pockets the laser builder
    // is called with 3.
    int counter = 1;
    for (const PCBLayerStrategyInfo* process : copper) {
        QList<Tool> tools;
        // Checked again here with geometry, so this method does not depend on canGenerate having
        // been called before, or on the project being unchanged since.
        if (!validateCopperStrategy(scene, project, *process, error, true) ||
            !loadCopperTools(*process, tools, error))
            return rollBack();
        QStringList copperIds;
        // No error target is needed: the validation just above has already collected these meshes
        // and found some.
        collectProcessCopperMeshes(scene, project, *process, copperIds, nullptr);
        PCBOutlineSelectionService::filterMatchingOutlineGeometry(
            scene, project, process->executionSide, copperIds);
        // Outline ids go in ahead of the copper ids, and both loops share one set. With outline
        // "o" and copper "o", "a" the selection is "o", "a": a mesh in both groups counts as
        // outline and appears once.
        QStringList selection;
        QSet<QString> seen;
        for (const QString& id : collectOutlineMeshIds(scene, project, process->executionSide))
            Shared::appendUniqueMeshId(id, selection, seen);
        for (const QString& id : copperIds)
            Shared::appendUniqueMeshId(id, selection, seen);
        std::unique_ptr<Pocket2DPath> pocket = copperPocket(*process, tools, selection);
        // Both maps are filled before the move below, after which `pocket` is empty and get()
        // would give null.
        sides.insert(pocket.get(), process->executionSide);
        layerTypes.insert(pocket.get(), PCBLayerType::Copper);
        made.push_back(std::move(pocket));
        ++counter;
    }

    // Each builder's operations, taken over at once so that a later
    // failure deletes them too.
    const auto take = [&](const QList<Paths*>& paths, bool enabled,
                          const std::function<PCBLayerType(const Paths*)>& layerOf) {
        for (Paths* path : paths) {
            made.emplace_back(path);
            layerTypes.insert(path, layerOf(path));
        }
        // An enabled builder that returns nothing has failed and ends the run; a disabled one may
        // return nothing.
        return !enabled || !paths.isEmpty();
    };
    const bool laser = PCBLaserToolpathBuilder::hasEnabledProcesses(project);
    // The builders record the side of their operations themselves through `sides`; the layer is
    // added by `take`.
    if (!take(PCBLaserToolpathBuilder::createPaths(scene, project, counter, &sides, error), laser,
              [](const Paths*) { return PCBLayerType::Silkscreen; }))
        return rollBack();
    const bool mask = PCBSoldermaskToolpathBuilder::hasEnabledProcesses(project);
    if (!take(PCBSoldermaskToolpathBuilder::createPaths(scene, project, counter, &sides, error),
              mask, [](const Paths*) { return PCBLayerType::Soldermask; }))
        return rollBack();
    const bool mechanical = PCBMechanicalToolpathBuilder::hasEnabledProcesses(project);
    // This builder's result mixes two layers, told apart by type: a 2D contour is Outline,
    // anything else counts as Drill.
    if (!take(PCBMechanicalToolpathBuilder::createPaths(scene, project, counter, &sides, error),
              mechanical, [](const Paths* path) {
                  return path->getType() == PathType::Contour2D ? PCBLayerType::Outline
                                                                : PCBLayerType::Drill;
              }))
        return rollBack();

    // Holds plain pointers while `made` still owns the operations, so numbering and naming run
    // over the whole set before ownership moves.
    QList<Paths*> result;
    for (const std::unique_ptr<Paths>& path : made)
        result.append(path.get());
    numberBoardTools(result);
    nameByMachiningStep(result, sides, layerTypes);
    // From here on the caller owns the operations. This must stay after the last step that could
    // end the run, since released operations are no longer deleted on the way out.
    for (std::unique_ptr<Paths>& path : made)
        path.release();
    Shared::setError(error, QString());
    return result;
}

// Makes the coordinate of the operation's side current. An operation that is null or not from the
// latest createPaths has no entry in `sides` and is refused.
bool PCBToolpathGeneration::activateForPath(Paths* path, PcbSceneContext* interaction,
                                            QString* error)
{
    const PCBExecutionSide side =
        path ? sides.value(path, PCBExecutionSide::Unassigned) : PCBExecutionSide::Unassigned;
    if (side == PCBExecutionSide::Unassigned) {
        Shared::setError(error, QObject::tr("PCB toolpath execution side is unavailable."));
        return false;
    }
    const int index = side == PCBExecutionSide::Bottom ? 1 : 0;
    const ProjectRecord record = openProjectRecord(ProjectManager::getInstance());
    if (usableCoordinate(record.info(), index) && interaction &&
        PCBSourceService::activateExecutionSide(record, side, interaction)) {
        Shared::setError(error, QString());
        return true;
    }
    Shared::setError(error, QObject::tr("The %1 PCB layers have not been placed on their execution "
                                        "coordinate.")
                                .arg(Shared::sideName(side)));
    return false;
}

// Works in two phases: everything that can fail comes first, and only then do the coordinates
// change. On success `paths` itself is left as it was, although the coordinates now hold its
// operations, so the caller must not delete them.
bool PCBToolpathGeneration::commitPaths(QList<Paths*>& paths, PcbSceneContext* interaction,
                                        QString* error)
{
    QList<Paths*> topList;
    QList<Paths*> bottomList;
    for (Paths* path : paths) {
        // One null or unknown operation refuses the whole list before anything is touched.
        if (!path || !sides.contains(path)) {
            Shared::setError(error, QObject::tr("PCB toolpath execution side is unavailable."));
            return false;
        }
        (sides.value(path) == PCBExecutionSide::Bottom ? bottomList : topList).append(path);
    }
    const ProjectRecord record = openProjectRecord(ProjectManager::getInstance());
    const ProjectInfo& project = record.info();
    // A side without new operations stays null and needs no usable coordinate. Its former
    // operations, detached by prepare, are still deleted below, so that coordinate ends up empty.
    Coordinates* topSystem = topList.isEmpty() ? nullptr : usableCoordinate(project, 0);
    Coordinates* bottomSystem = bottomList.isEmpty() ? nullptr : usableCoordinate(project, 1);
    if ((!topList.isEmpty() && !topSystem) || (!bottomList.isEmpty() && !bottomSystem)) {
        Shared::setError(error, QObject::tr("PCB toolpaths could not be assigned to execution "
                                            "coordinates."));
        return false;
    }
    // Chooses the coordinate left active: the one current before the run if it received
    // operations, otherwise one that did. With coordinate 0 current and only Bottom operations it
    // is 1; with 1 current and both sides filled it stays 1; with 1 current and only Top
    // operations it is 0.
    int leave = topList.isEmpty() ? 1 : 0;
    if (beforeGenerationCoordinate == 1 && !bottomList.isEmpty())
        leave = 1;
    else if (beforeGenerationCoordinate == 0 && !topList.isEmpty())
        leave = 0;
    // The last step that can fail, placed before the lists are stored so that a refusal leaves
    // both coordinates without the new operations.
    if (!project.lstCoordinate.value(leave, nullptr) || !interaction ||
        !PCBSourceService::activateExecutionSide(
            record, leave == 1 ? PCBExecutionSide::Bottom : PCBExecutionSide::Top, interaction)) {
        Shared::setError(error, QObject::tr("PCB result coordinate could not be activated."));
        return false;
    }
    if (topSystem)
        topSystem->setPath(topList);
    if (bottomSystem)
        bottomSystem->setPath(bottomList);
    // The former operations go only now that the new ones are stored.
    dropDetached(interaction);
    PCBSourceService::restoreGraphicsVisibility(project, interaction);
    PCBOutlineCenterlineService::hideAll(sceneOf(interaction), record.info());
    finish();
    Shared::setError(error, QString());
    return true;
}

// Ends the run's bookkeeping but does not touch the detached operations; commit and restore deal
// with those first. Called alone, it leaves them held until the next prepare or the destructor
// gives them back.
void PCBToolpathGeneration::finish()
{
    sides.clear();
    layerTypes.clear();
    prepared = false;
}

// Both outputs are written even when the answer is false, then possibly as Unassigned or Unknown.
// It has to be asked before commit or restore, because finish empties the maps it reads.
bool PCBToolpathGeneration::failureOrigin(const Paths* path, PCBExecutionSide& side,
                                          PCBLayerType& layer) const
{
    side = sides.value(path, PCBExecutionSide::Unassigned);
    layer = layerTypes.value(path, PCBLayerType::Unknown);
    return path && layer != PCBLayerType::Unknown &&
           (side == PCBExecutionSide::Top || side == PCBExecutionSide::Bottom);
}

void PCBToolpathGeneration::restoreBeforeGenerationCoordinate(PcbSceneContext* interaction)
{
    // After a commit or an earlier restore `prepared` is false, so calling this again does nothing
    // and cannot disturb the stored result.
    if (!prepared)
        return;
    reattachDetached(interaction);
    const ProjectRecord record = openProjectRecord(ProjectManager::getInstance());
    // If that coordinate no longer exists or there is no context, the active coordinate stays as
    // it is, but the run is still closed.
    if (record.info().lstCoordinate.value(beforeGenerationCoordinate, nullptr) && interaction)
        PCBSourceService::activateExecutionSide(
            record,
            beforeGenerationCoordinate == 1 ? PCBExecutionSide::Bottom : PCBExecutionSide::Top,
            interaction);
    finish();
}

// With nothing detached the lists are empty and no coordinate changes, so prepare and the
// destructor can call this without asking whether a run is open.
void PCBToolpathGeneration::reattachDetached(PcbSceneContext* interaction)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    Scene* scene = sceneOf(interaction);
    for (int index = 0; index < 2; ++index) {
        if (detached[index].isEmpty())
            continue;
        Coordinates* system = project.lstCoordinate.value(index, nullptr);
        if (!system) {
            // The coordinate itself is gone: nothing to give them back to.
            for (Paths* path : detached[index]) {
                if (interaction)
                    interaction->deleteToolpathMeshes(path);
                delete path;
            }
            detached[index].clear();
            continue;
        }
        // The former operations go in front of whatever the coordinate holds now. prepare left it
        // empty, so anything found there was added since.
        system->setPath(detached[index] + system->getPath());
        for (const Paths* path : detached[index])
            if (path)
                for (const std::string& id : shownMeshesOf(*path)) {
                    const auto visible = detachedMeshVisibility.find(id);
                    Mesh* mesh = scene ? scene->getMeshById(id) : nullptr;
                    // Goes back to the recorded state instead of simply showing: a mesh hidden
                    // before the run stays hidden. One that is gone from the scene or was never
                    // recorded is passed over.
                    if (mesh && visible != detachedMeshVisibility.end())
                        mesh->show(visible->second);
                }
        detached[index].clear();
    }
    detachedMeshVisibility.clear();
}

void PCBToolpathGeneration::dropDetached(PcbSceneContext* interaction)
{
    for (QList<Paths*>& list : detached) {
        for (Paths* path : list) {
            // The meshes are removed through the operation, so this must come before the delete.
            if (interaction)
                interaction->deleteToolpathMeshes(path);
            delete path;
        }
        list.clear();
    }
    // The recorded states belong to the operations just deleted; the next prepare has to start
    // from an empty map, as emplace would not replace old entries.
    detachedMeshVisibility.clear();
}
