// The refresh of a strategy page from the project: the side's processes
// brought in line with its layer files and board outline, missing default
// tools filled in, holes and slots regrouped, then the cards rebuilt. A
// part held read-only (written by a newer version) is written back as it
// was read, so there the refresh changes nothing and only rebuilds the
// cards from what is stored.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "model/Graphics.h"
#include "pcb/model/PCBJson.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/PcbSceneContext.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBDrillGroupDetection.h"
#include "pcb/services/toolpath/PCBDrillToolAssignmentService.h"
#include "pcb/services/toolpath/PCBLaserStrategy.h"
#include "pcb/services/toolpath/PCBToolRecommendationService.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "project/ProjectInfo.h"
#include "schemes/core/SchemeScenePort.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QUuid>

#include <algorithm>

namespace {

// Plain UUID text without the braces. newStrategy calls this twice, so a strategy's strategyId and
// taskId are two different values.
QString freshStrategyId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Puts a list of ids into one fixed order, for example {b2, A1, b2} becomes {A1, b2}. The refresh
// functions compare stored and fresh lists with !=, so without this a mere reordering of
// pcb.sources would count as a change and mark the project as changed.
void sortSourceIds(QStringList& ids)
{
    ids.removeDuplicates();
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

// Builds a strategy that starts switched on, with its own ids and the process name and parameter
// version of its layer type. It is not added to the project here; the callers finish it (laser
// defaults, geometry source, the soldermask switch) and then append it. The toolId is left alone,
// and fillDefaultTools later fills it for soldermask and outline.
PCBLayerStrategyInfo newStrategy(PCBExecutionSide side, PCBLayerType type,
                                 const QStringList& sourceIds)
{
    PCBLayerStrategyInfo strategy;
    strategy.strategyId = freshStrategyId();
    strategy.taskId = freshStrategyId();
    strategy.executionSide = side;
    strategy.layerType = type;
    strategy.machiningEnabled = true;
    strategy.sourceIds = sourceIds;
    switch (type) {
    case PCBLayerType::Copper:
        strategy.strProcessType = QStringLiteral("CopperIsolation");
        strategy.parameterSchemaVersion = QStringLiteral("pcb-strategy-5a-v1");
        break;
    case PCBLayerType::Soldermask:
        strategy.strProcessType = QStringLiteral("SoldermaskOpening");
        strategy.parameterSchemaVersion = QStringLiteral("pcb-soldermask-v1");
        break;
    case PCBLayerType::Silkscreen:
        strategy.strProcessType = QStringLiteral("LaserSilkscreen");
        strategy.parameterSchemaVersion = QStringLiteral("pcb-laser-silkscreen-v1");
        break;
    case PCBLayerType::Drill:
        strategy.strProcessType = QStringLiteral("Drilling");
        strategy.parameterSchemaVersion = QStringLiteral("pcb-strategy-5a-v1");
        break;
    case PCBLayerType::Outline:
        strategy.strProcessType = QStringLiteral("BoardOutline");
        strategy.parameterSchemaVersion = QStringLiteral("pcb-strategy-5a-v1");
        break;
    // Other layer types keep the process name and parameter version a new PCBLayerStrategyInfo
    // starts with.
    default:
        break;
    }
    return strategy;
}

// Writes `value` where it differs; true when it wrote.
bool assignWhereDifferent(QString& field, const QString& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// The side has to match exactly, so a file that is still unassigned does not count for Top or
// Bottom. The result is sorted and can be compared directly with a stored sourceIds list.
QStringList eligibleSourceIds(const SchemeInfoPCB& pcb, PCBExecutionSide side, PCBLayerType type)
{
    QStringList ids;
    for (const PCBSourceRecord& source : pcb.sources)
        if (source.executionSide == side && source.layerType == type &&
            PCBSourceService::isMachiningEligible(source))
            ids.append(source.sourceId);
    sortSourceIds(ids);
    return ids;
}

// Brings one process in line with the files of its side and layer, and returns true only when
// something in the project was altered. While there are files, an existing strategy keeps its
// on/off switch, so a process the user turned off stays off.
bool refreshLayerStrategy(SchemeInfoPCB& pcb, PCBExecutionSide side, PCBLayerType type)
{
    const QStringList ids = eligibleSourceIds(pcb, side, type);
    // Registration pins are drilled from the top, so the Top drill process is kept or created for
    // them even when no drill file is left. Its sourceIds list may then be empty.
    const bool pins = type == PCBLayerType::Drill && side == PCBExecutionSide::Top &&
                      hasReferencedTopRegistrationPins(pcb);
    PCBLayerStrategyInfo* strategy = findLayerStrategy(pcb, side, type);
    // With nothing to machine the strategy is switched off but not removed, so its tool and
    // parameters stay stored. A second refresh finds it already off and reports no change.
    if (ids.isEmpty() && !pins) {
        if (!strategy || !strategy->machiningEnabled)
            return false;
        strategy->machiningEnabled = false;
        return true;
    }
    const bool silkscreen = type == PCBLayerType::Silkscreen;
    if (!strategy) {
        PCBLayerStrategyInfo created = newStrategy(side, type, ids);
        if (silkscreen)
            PCBLaserStrategy::ensureDefaults(created);
        pcb.layerStrategies.append(created);
        // The files are switched on together with their newly created process. Later refreshes
        // take the branch below, which leaves the files' own switches as they are.
        for (PCBSourceRecord& source : pcb.sources)
            if (ids.contains(source.sourceId))
                source.machiningEnabled = true;
        return true;
    }
    bool changed = false;
    // A plain comparison is enough because eligibleSourceIds returns a sorted list and that same
    // list is what gets stored.
    if (strategy->sourceIds != ids) {
        strategy->sourceIds = ids;
        changed = true;
    }
    // Stored silkscreen strategies are brought to the laser process name, parameter version and
    // defaults on each refresh. The other layer types handled here keep what was stored when they
    // were created.
    if (silkscreen) {
        changed |=
            assignWhereDifferent(strategy->strProcessType, QStringLiteral("LaserSilkscreen"));
        changed |= assignWhereDifferent(strategy->parameterSchemaVersion,
                                        QStringLiteral("pcb-laser-silkscreen-v1"));
        changed |= PCBLaserStrategy::ensureDefaults(*strategy);
    }
    return changed;
}

// True when at least one graphics layer of the file has "--pad" in its name, in upper or lower
// case, and holds a mesh. An empty pad layer does not count, since it would give the soldermask
// fallback nothing to open.
bool hasPadGeometry(const ProjectInfo& project, const PCBSourceRecord& source)
{
    for (const Graphics* layer : PCBSourceService::graphicsForSource(project, source))
        if (layer && layer->getName().contains(QLatin1String("--pad"), Qt::CaseInsensitive) &&
            !layer->getMeshesUuidList().empty())
            return true;
    return false;
}

// Chooses what the openings are cut from: mask files if the side has at least one, otherwise
// copper files with pad geometry. With two mask files and one copper file with pads, the two mask
// ids are stored as "mappedSoldermask"; without the mask files, the copper id is stored as
// "copperPadFallback". The two kinds are not mixed.
bool refreshSoldermaskStrategy(ProjectInfo& project, PCBExecutionSide side)
{
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    QStringList maskIds;
    QStringList padIds;
    for (const PCBSourceRecord& source : pcb.sources) {
        if (source.executionSide != side || !PCBSourceService::isMachiningEligible(source))
            continue;
        if (source.layerType == PCBLayerType::Soldermask)
            maskIds.append(source.sourceId);
        else if (source.layerType == PCBLayerType::Copper && hasPadGeometry(project, source))
            padIds.append(source.sourceId);
    }
    sortSourceIds(maskIds);
    sortSourceIds(padIds);
    const bool mapped = !maskIds.isEmpty();
    const QStringList wanted = mapped ? maskIds : padIds;
    const QString geometry =
        mapped ? QStringLiteral("mappedSoldermask") : QStringLiteral("copperPadFallback");

    PCBLayerStrategyInfo* strategy = findLayerStrategy(pcb, side, PCBLayerType::Soldermask);
    // Unlike refreshLayerStrategy, this also clears the stored ids. The empty list is the sign,
    // read further down, that the process went off for lack of sources and not by the user's
    // choice.
    if (wanted.isEmpty()) {
        if (!strategy || (strategy->sourceIds.isEmpty() && !strategy->machiningEnabled))
            return false;
        strategy->sourceIds.clear();
        strategy->machiningEnabled = false;
        return true;
    }
    // Openings are cut by default only where the board has a mask layer:
    // the copper pads stand in for one when asked, but a board without mask
    // files may have no mask at all, so that process starts switched off.
    if (!strategy) {
        PCBLayerStrategyInfo created = newStrategy(side, PCBLayerType::Soldermask, wanted);
        created.parameters.insert(QStringLiteral("geometrySource"), geometry);
        created.machiningEnabled = mapped;
        pcb.layerStrategies.append(created);
        return true;
    }
    bool changed = false;
    // When the source of the openings changes, the switch goes back to the default of the new
    // source: on for mask files, off for copper pads. A choice made for the old source is not
    // carried over.
    if (soldermaskGeometrySource(*strategy) != geometry) {
        strategy->parameters.insert(QStringLiteral("geometrySource"), geometry);
        strategy->machiningEnabled = mapped;
        changed = true;
    } else if (strategy->sourceIds.isEmpty()) {
        // Same geometry source, but the ids were cleared by an earlier refresh, so the default
        // applies again. The comparison has to come before the assignment, or the change would go
        // unreported. In the remaining case the user's switch is kept.
        changed |= strategy->machiningEnabled != mapped;
        strategy->machiningEnabled = mapped;
    }
    if (strategy->sourceIds != wanted) {
        strategy->sourceIds = wanted;
        changed = true;
    }
    changed |= assignWhereDifferent(strategy->strProcessType, QStringLiteral("SoldermaskOpening"));
    return changed;
}

// Fills only empty tool fields, so a tool already chosen is never replaced. The mask tool is set
// for the given side, while outline strategies and outline fallbacks are filled on all sides. When
// no tool is recommended the field stays empty and the next refresh tries again.
bool fillDefaultTools(SchemeInfoPCB& pcb, PCBExecutionSide side)
{
    bool changed = false;
    PCBLayerStrategyInfo* mask = findLayerStrategy(pcb, side, PCBLayerType::Soldermask);
    if (mask && mask->toolId.isEmpty()) {
        const QString tool =
            PCBToolRecommendationService::recommendToolId(PCBToolRole::SoldermaskRemoval, 0.0);
        changed |= !tool.isEmpty() && assignWhereDifferent(mask->toolId, tool);
    }
    const QString outlineTool =
        PCBToolRecommendationService::recommendToolId(PCBToolRole::OutlineCutting, 1.0);
    // Returns `changed` and not false, because the mask may just have been given its tool.
    if (outlineTool.isEmpty())
        return changed;
    for (PCBLayerStrategyInfo& strategy : pcb.layerStrategies)
        if (strategy.layerType == PCBLayerType::Outline && strategy.toolId.isEmpty()) {
            strategy.toolId = outlineTool;
            changed = true;
        }
    for (PCBOutlineFallbackState& state : pcb.outlineFallbacks)
        if (state.toolId.isEmpty()) {
            state.toolId = outlineTool;
            changed = true;
        }
    return changed;
}

// The side the drill files are drilled from: where a Shared one goes on
// this board, unless every drill file has been given the other side.
PCBExecutionSide drillingSide(const SchemeInfoPCB& pcb)
{
    const PCBExecutionSide shared = PCBSourceService::sharedDrillSide(pcb.boardMode);
    PCBExecutionSide other = PCBExecutionSide::Unassigned;
    for (const PCBSourceRecord& source : pcb.sources) {
        if (source.layerType != PCBLayerType::Drill ||
            !PCBSourceService::isMachiningEligible(source))
            continue;
        // One eligible file on the shared side settles the matter. With Top as the shared side,
        // files on Bottom and Top give Top, files on Bottom alone give Bottom, and no files give
        // Top.
        if (source.executionSide == shared)
            return shared;
        other = source.executionSide;
    }
    // An unassigned shared side is passed on as it is, and refreshFromProject then stops before it
    // touches the project.
    return shared == PCBExecutionSide::Unassigned  ? shared
           : other == PCBExecutionSide::Unassigned ? shared
                                                   : other;
}

// The other side's drill files get their process and hole groups too, so
// that each is drilled from its side and its page shows it when turned to.
bool refreshOtherDrillSides(ProjectInfo& project, SchemeScenePort* scenePort,
                            PCBExecutionSide shown)
{
    bool changed = false;
    for (PCBExecutionSide side : drillFileSides(project.SchemeInfoPCB)) {
        // refreshSideProcesses has already handled the shown side.
        if (side == shown)
            continue;
        // The `|=` on bools always evaluates its right side, so the groups are rebuilt even after
        // the process reported a change. Rewriting this with || would skip steps.
        changed |= refreshLayerStrategy(project.SchemeInfoPCB, side, PCBLayerType::Drill);
        changed |= PCBDrillToolAssignmentService::rebuild(
            project, side, detectDrillGroups(pcbSceneOf(scenePort), project, side), scenePort);
    }
    return changed;
}

} // namespace

// Runs the whole chain for one side and reports whether the project was altered. It writes without
// looking at bReadOnly, so the caller has to check that first.
bool PCBStrategyWidget::refreshSideProcesses(PCBExecutionSide side)
{
    ProjectInfo& project = record.info();
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    bool changed = false;
    // The side that holds the outline is synchronised before the shown side, and both before any
    // strategy is read. When the two are the same side, it runs once.
    const PCBExecutionSide outlineSide = PCBOutlineSelectionService::sourceSide(pcb);
    if (outlineSide != PCBExecutionSide::Unassigned) {
        bool moved = false;
        PCBOutlineSelectionService::synchronize(boardScene(), project, outlineSide, &moved);
        changed |= moved;
    }
    if (side != outlineSide) {
        bool moved = false;
        PCBOutlineSelectionService::synchronize(boardScene(), project, side, &moved);
        changed |= moved;
    }
    for (PCBLayerType type : {PCBLayerType::Copper, PCBLayerType::Silkscreen, PCBLayerType::Drill,
                              PCBLayerType::Outline})
        changed |= refreshLayerStrategy(pcb, side, type);
    // Soldermask is left out of the loop above because it can fall back on copper pads. The
    // default tools come after both, so that a mask or outline strategy created in this pass gets
    // its tool at once.
    changed |= refreshSoldermaskStrategy(project, side);
    changed |= fillDefaultTools(pcb, side);
    changed |= PCBDrillToolAssignmentService::rebuild(
        project, side, detectDrillGroups(pcbSceneOf(scenePort), project, side), scenePort);
    return changed;
}

// Entry point of the refresh: settles the page's side, updates the project unless it is read-only,
// rebuilds the cards, and only then reports the change and posts the copper recommendation.
void PCBStrategyWidget::refreshFromProject()
{
    // A call that arrives during one of these three phases is dropped, not queued.
    if (refreshing || copperRecommendationRunning || copperToolReplacing)
        return;
    const int previousTarget = currentLayerOnlyTarget;
    const SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    boardMode = pcb.boardMode;
    updateClearanceNote();
    // The side the user chose on the drill page holds only while some drill file is on it;
    // otherwise the page falls back to drillingSide.
    if (drillPage)
        pageSide =
            drillFileSides(pcb).contains(chosenDrillSide) ? chosenDrillSide : drillingSide(pcb);
    // Leaves before `refreshing` is set, so the flag cannot stay on and block later refreshes.
    if (pageSide == PCBExecutionSide::Unassigned)
        return;
    refreshing = true;
    outlineSelectionActive = false;

    bool changed = !pcb.bReadOnly && refreshSideProcesses(pageSide);
    if (drillPage && !pcb.bReadOnly)
        changed |= refreshOtherDrillSides(record.info(), scenePort, pageSide);
    rebuildCards();

    // A view limited to one layer is given up (-1) once that layer has no files on this side. The
    // outline and its setup entry are exempt and may stay selected without any.
    if (currentLayerOnlyTarget != -1 && currentLayerSourceIds().isEmpty() &&
        currentLayerOnlyTarget != kOutlineSetupLayerKey &&
        currentLayerOnlyTarget != static_cast<int>(PCBLayerType::Outline)) {
        currentLayerOnlyTarget = -1;
        setCurrentLayerOnlySwitches(-1);
    }
    updateOutlineNotice();
    // Only a real change marks the project, so just showing an up-to-date page leaves it unmarked.
    // `refreshing` is still set here, so a refresh called from within markChanged would return at
    // once.
    if (changed)
        record.markChanged();
    refreshing = false;
    scheduleCopperRecommendation();
    // The old target is checked as well, because it may have been reset above: going from a layer
    // to -1 still sends the signal, with false. From -1 to -1 nothing is sent.
    if (previousTarget != -1 || currentLayerOnlyTarget != -1)
        emit sigCurrentLayerOnlyVisibilityChanged(static_cast<int>(pageSide),
                                                  currentLayerOnlyTarget != -1);
}
