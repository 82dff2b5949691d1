/*
 * Turns one enabled solder-mask process into a pocket operation. The process's sources are
 * narrowed to usable layers, their mesh ids are gathered and outline loops are dropped; what is
 * left becomes the pocket's selection. Validation and creation share resolveMeshes, so a process
 * passes the full check on the same geometry rules that later build its path. Everything is static
 * and keeps no state between calls.
 */
#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilderDetail.h"

#include "library/CutterLibraryStore.h"
#include "model/Graphics.h"
#include "model/OperationEnums.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBClearanceHeights.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

#include <QObject>
#include <QUuid>

#include <memory>

namespace {

const QString kPadMarker = QStringLiteral("--pad");
const QString kBasicMarker = QStringLiteral("--basic");
constexpr double kSoldermaskDefaultDepthMm = 0.2;

bool marked(const Graphics* layer, const QString& marker)
{
    return layer && layer->getName().contains(marker, Qt::CaseInsensitive);
}

} // namespace

QList<const PCBLayerStrategyInfo*>
PCBSoldermaskToolpathBuilderDetail::enabledStrategies(const SchemeInfoPCB& pcb)
{
    QList<const PCBLayerStrategyInfo*> found;
    // One pass over the list per side gives the Top-before-Bottom order without sorting. The
    // pointers refer to elements of pcb.layerStrategies, so they hold only while that list lives
    // and is not modified.
    for (PCBExecutionSide side : {PCBExecutionSide::Top, PCBExecutionSide::Bottom})
        for (const PCBLayerStrategyInfo& process : pcb.layerStrategies)
            if (process.machiningEnabled && process.layerType == PCBLayerType::Soldermask &&
                process.executionSide == side)
                found.append(&process);
    return found;
}

QString PCBSoldermaskToolpathBuilderDetail::geometryMode(const PCBLayerStrategyInfo& process)
{
    // The default also stands in when the stored value is not a string. resolveMeshes tests only
    // for "copperPadFallback", so other text behaves like "mappedSoldermask".
    return process.parameters.value(QStringLiteral("geometrySource"))
        .toString(QStringLiteral("mappedSoldermask"));
}

void PCBSoldermaskToolpathBuilderDetail::appendCanonicalBasicMeshes(Scene* scene,
                                                                    const ProjectInfo& project,
                                                                    const PCBSourceRecord& source,
                                                                    QStringList& ids,
                                                                    QSet<QString>& seen)
{
    const QList<Graphics*> layers = PCBSourceService::graphicsForSource(project, source);
    // Whether any layer is marked must be known before the first one is judged, hence two loops.
    // With "Mask", "Mask--basic" and "Mask--pad" only the second is used; without it, "Mask" is
    // used and the pad layer is still left out.
    bool anyBasic = false;
    for (const Graphics* layer : layers)
        anyBasic = anyBasic || marked(layer, kBasicMarker);
    for (const Graphics* layer : layers) {
        if (!layer || marked(layer, kPadMarker) || (anyBasic && !marked(layer, kBasicMarker)))
            continue;
        PCBToolpathBuilderShared::appendGraphicsMeshes(scene, layer, ids, seen);
    }
}

void PCBSoldermaskToolpathBuilderDetail::appendPadMeshes(Scene* scene, const ProjectInfo& project,
                                                         const PCBSourceRecord& source,
                                                         QStringList& ids, QSet<QString>& seen)
{
    for (const Graphics* layer : PCBSourceService::graphicsForSource(project, source))
        if (marked(layer, kPadMarker))
            PCBToolpathBuilderShared::appendGraphicsMeshes(scene, layer, ids, seen);
}

// Appends to ids without clearing it, and success means a non-empty list, so callers pass an empty
// one.
bool PCBSoldermaskToolpathBuilderDetail::resolveMeshes(Scene* scene, const ProjectInfo& project,
                                                       const PCBLayerStrategyInfo& process,
                                                       QStringList& ids, QString* error)
{
    const bool padFallback = geometryMode(process) == QLatin1String("copperPadFallback");
    const PCBLayerType wanted = padFallback ? PCBLayerType::Copper : PCBLayerType::Soldermask;
    // One set serves the whole process, so that ids met in one layer or source can be recognised
    // in the next.
    QSet<QString> seen;
    for (const QString& sourceId : process.sourceIds) {
        const PCBSourceRecord* source =
            PCBToolpathBuilderShared::findSource(project.SchemeInfoPCB, sourceId);
        // A source that is missing, of the wrong type or side, or not eligible is passed over
        // rather than reported; the process fails only if nothing remains at the end. In fallback
        // mode the wanted type is Copper, so mapped solder-mask sources are skipped too.
        if (!source || source->layerType != wanted ||
            source->executionSide != process.executionSide ||
            !PCBSourceService::isMachiningEligible(*source))
            continue;
        if (padFallback)
            appendPadMeshes(scene, project, *source, ids, seen);
        else
            appendCanonicalBasicMeshes(scene, project, *source, ids, seen);
    }
    // Filtering has to come before the emptiness test: a process whose only geometry was the board
    // outline then fails instead of yielding a pocket with nothing selected.
    PCBOutlineSelectionService::filterMatchingOutlineGeometry(scene, project, process.executionSide,
                                                              ids);
    if (!ids.isEmpty())
        return true;
    const QString side = PCBToolpathBuilderShared::sideName(process.executionSide);
    PCBToolpathBuilderShared::setError(
        error,
        padFallback
            ? QObject::tr("No valid %1 Copper pad geometry is available for solder mask opening.")
                  .arg(side)
            : QObject::tr("No valid %1 solder mask opening geometry is available.").arg(side));
    return false;
}

// Checks run from cheap to costly and stop at the first failure, so error carries a single reason:
// no tool chosen, tool gone from the library, then no geometry.
bool PCBSoldermaskToolpathBuilderDetail::validateStrategy(Scene* scene, const ProjectInfo& project,
                                                          const PCBLayerStrategyInfo& process,
                                                          QString* error, bool withGeometry)
{
    const QString side = PCBToolpathBuilderShared::sideName(process.executionSide);
    if (process.toolId.trimmed().isEmpty()) {
        PCBToolpathBuilderShared::setError(
            error,
            QObject::tr("Select a machining tool for the %1 solder mask opening.").arg(side));
        return false;
    }
    // Filled by the lookup but not used further; only the tool's existence matters here.
    Tool tool;
    if (!CutterLibraryStore::instance().getCutterFromSql(process.toolId, tool)) {
        PCBToolpathBuilderShared::setError(
            error,
            QObject::tr("The selected %1 solder mask tool is no longer available.").arg(side));
        return false;
    }
    if (!withGeometry)
        return true;
    // The ids are discarded after the check, which is why createPath resolves them again.
    QStringList ids;
    return resolveMeshes(scene, project, process, ids, error);
}

Pocket2DPath* PCBSoldermaskToolpathBuilderDetail::createPath(Scene* scene,
                                                             const ProjectInfo& project,
                                                             const PCBLayerStrategyInfo& process,
                                                             QString* error)
{
    if (!validateStrategy(scene, project, process, error, true))
        return nullptr;
    Tool tool;
    QStringList ids;
    if (!CutterLibraryStore::instance().getCutterFromSql(process.toolId, tool) ||
        !resolveMeshes(scene, project, process, ids, error))
        return nullptr;

    // The unique_ptr owns the path until release() at the end hands it to the caller.
    auto path = std::make_unique<Pocket2DPath>();
    path->setType(PathType::Pocket2D);
    // Defaults go in first so that the explicit settings below win over them. Tools are cleared
    // afterwards, leaving the process's cutter as the only one.
    PCBClearance::loadDefaultsAndApply(*path, QStringLiteral("Pocket2DPath.json"));
    path->clearTools();
    // A heap copy, because the local tool ends with this function.
    path->appendTool(new Tool(tool));
    path->setId(QUuid::createUuid().toString().toStdString());
    // The name starts with the path's tool number text, so the tool is appended before this.
    path->setPathName(path->getToolNumberStr() + QStringLiteral("Solder Mask"));
    std::vector<std::string> selected;
    for (const QString& id : ids)
        selected.push_back(id.toStdString());
    path->setSelectedMeshesUuid(selected);
    path->setSelectObjCount(static_cast<int32_t>(selected.size()));
    path->setPocketStrategy(PocketStrategy(0));
    path->setDirection(Direction(2));
    path->setPathOrder(PathOrderCLear(0));
    path->setPositionOffset(0.0);
    path->getDepth()->setStartDepth(0.0);
    // Without a numeric "endDepthMm" the pocket runs from 0 to 0.2 mm. A stored 0 is a number and
    // is kept, not replaced by the default.
    path->getDepth()->setEndDepth(
        process.parameters.value(QStringLiteral("endDepthMm")).toDouble(kSoldermaskDefaultDepthMm));
    return path.release();
}
