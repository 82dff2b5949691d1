// Which mechanical processes, groups and outlines are machined and where
// their geometry comes from.

#include "pcb/services/toolpath/PCBMechanicalToolpathBuilderDetail.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"
#include "toolpath/engine/DrillHoleFit.h"

#include <QJsonValue>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <string>

using Shared = PCBToolpathBuilderShared;

double PCBMechanicalToolpathBuilderDetail::stockThickness(const ProjectInfo& project)
{
    return project.stStockInfo.height;
}

double PCBMechanicalToolpathBuilderDetail::breakthroughMm()
{
    return 0.1;
}

// A 1.6 mm board gives an outline depth of 1.7 mm. No drill point is added here, unlike
// throughHoleEndDepth.
double PCBMechanicalToolpathBuilderDetail::outlineEndDepth(double thickness)
{
    return thickness + breakthroughMm();
}

double PCBMechanicalToolpathBuilderDetail::throughHoleEndDepth(double thickness, const Tool& tool)
{
    constexpr int kDrillToolType = 5;
    double point = 0.0;
    // Other tool types keep a point of 0, so on a 1.6 mm board they go 1.7 mm deep.
    if (tool.getToolType() == kDrillToolType) {
        // getAngle is the full angle of the point and is halved; an angle of 118 gives 59. When it
        // is not set above zero, the tool's stored half angle is used as it is.
        const double half = tool.getAngle() > 0.0 ? 0.5 * tool.getAngle() : tool.getHalfAngle();
        point = DrillHoleFit::pointLength(effectiveToolDiameter(tool), half);
    }
    return thickness + point + breakthroughMm();
}

bool PCBMechanicalToolpathBuilderDetail::isMachinedFallback(const PCBOutlineFallbackState& state)
{
    // All three are needed. An outline that is enabled but not machined fails here, yet it can
    // still replace the shape of a mapped Outline process, because activeOutlineOverride does not
    // ask for machiningEnabled.
    return state.enabled && state.machiningEnabled &&
           state.contourMode != PCBOutlineFallbackMode::Disabled;
}

PCBExecutionSide PCBMechanicalToolpathBuilderDetail::outlineExecutionSide(const SchemeInfoPCB& pcb,
                                                                          PCBExecutionSide side)
{
    return pcb.boardMode == PCBBoardMode::DoubleSided ? PCBExecutionSide::Bottom : side;
}

bool PCBMechanicalToolpathBuilderDetail::isLayerEnabled(const SchemeInfoPCB& pcb,
                                                        PCBExecutionSide side,
                                                        PCBLayerType layerType)
{
    // Side, layer type and the machining flag must all hold in one entry; an enabled Drill on Top
    // does not help a disabled Drill on Bottom.
    for (const PCBLayerStrategyInfo& process : pcb.layerStrategies)
        if (process.executionSide == side && process.layerType == layerType &&
            process.machiningEnabled)
            return true;
    return false;
}

bool PCBMechanicalToolpathBuilderDetail::hasEnabledDrillStrategy(const SchemeInfoPCB& pcb)
{
    for (const PCBLayerStrategyInfo& process : pcb.layerStrategies)
        if (process.layerType == PCBLayerType::Drill && process.machiningEnabled)
            return true;
    return false;
}

bool PCBMechanicalToolpathBuilderDetail::hasEnabledOutlineStrategy(const SchemeInfoPCB& pcb)
{
    for (const PCBLayerStrategyInfo& process : pcb.layerStrategies)
        if (process.layerType == PCBLayerType::Outline && process.machiningEnabled)
            return true;
    return false;
}

bool PCBMechanicalToolpathBuilderDetail::isEnabledDrillGroup(const SchemeInfoPCB& pcb,
                                                             const PCBDrillGroupInfo& group)
{
    // Unassigned is refused outright, since a Drill process that is itself Unassigned would
    // otherwise match such a group.
    return group.machiningEnabled && group.executionSide != PCBExecutionSide::Unassigned &&
           isLayerEnabled(pcb, group.executionSide, PCBLayerType::Drill);
}

bool PCBMechanicalToolpathBuilderDetail::referencesSameGeometry(const PCBObjectReference& a,
                                                                const PCBObjectReference& b)
{
    // Mesh ids decide when both references have them, and one id in common is enough. With none in
    // common the answer is no even if the layer ids agree, because a layer can hold many meshes
    // and two different holes in it would otherwise count as one.
    if (!a.meshUuids.isEmpty() && !b.meshUuids.isEmpty()) {
        for (const QString& id : a.meshUuids)
            if (b.meshUuids.contains(id))
                return true;
        return false;
    }
    // A negative id means that no layer is named; without this test two references both at -1
    // would match.
    return a.graphicsId >= 0 && a.graphicsId == b.graphicsId;
}

bool PCBMechanicalToolpathBuilderDetail::isRegistrationPinFeature(
    const SchemeInfoPCB& pcb, const PCBDrillFeatureInfo& feature)
{
    if (!pcb.registrationPins.enabled)
        return false;
    // Pins whose reference is not Valid are passed over, so a hole that matches just such a pin is
    // treated as an ordinary one.
    for (const PCBPointInfo& pin : pcb.registrationPins.positions)
        if (pin.geometryReference.referenceState == PCBReferenceState::Valid &&
            referencesSameGeometry(feature.objectReference, pin.geometryReference))
            return true;
    return false;
}

double PCBMechanicalToolpathBuilderDetail::defaultRegistrationPinDepth(const Tool* drill)
{
    constexpr double kDefaultPinDepthMm = 8.0;
    // No drill reads as a flute of 0, which the next test treats like a missing, negative or
    // non-finite length: the full 8 mm stands. A 6 mm flute gives 6, a 12 mm flute gives 8.
    const double flute = drill ? drill->getFluteLength() : 0.0;
    if (std::isfinite(flute) && flute > 0.0)
        return std::min(kDefaultPinDepthMm, flute);
    return kDefaultPinDepthMm;
}

double PCBMechanicalToolpathBuilderDetail::registrationPinEndDepth(const SchemeInfoPCB& pcb,
                                                                   PCBExecutionSide side,
                                                                   const Tool* drill)
{
    // The first Drill entry for the side settles the depth, whether or not its machining is
    // enabled; later entries for that side are not read.
    for (const PCBLayerStrategyInfo& process : pcb.layerStrategies) {
        if (process.executionSide != side || process.layerType != PCBLayerType::Drill)
            continue;
        const QJsonValue depth =
            process.parameters.value(QStringLiteral("registrationPinEndDepthMm"));
        if (depth.isUndefined())
            return defaultRegistrationPinDepth(drill);
        return depth.isDouble() ? depth.toDouble() : -1.0;
    }
    return defaultRegistrationPinDepth(drill);
}

QString PCBMechanicalToolpathBuilderDetail::pinDepthBeyondFluteText(double depth, const Tool& drill)
{
    // A hole deeper than the cutter's flute keeps its chips.
    const double flute = drill.getFluteLength();
    // A drill without a usable flute length sets no limit. The small margin keeps rounding from
    // refusing a depth equal to the flute: 8 mm in an 8 mm flute passes, 8.5 mm gets the text. The
    // negated comparison also returns empty for a depth that is NaN.
    if (!std::isfinite(flute) || flute <= 0.0 || !(depth > flute + 1e-6))
        return {};
    return QObject::tr("The Dowel Pins holes are %1 mm deep, deeper than the %2 mm flute of their "
                       "drill: its chips could not leave them. Set a shallower Dowel Pins depth "
                       "or choose a drill with a longer flute.")
        .arg(QString::number(depth, 'f', 2), QString::number(flute, 'f', 2));
}

void PCBMechanicalToolpathBuilderDetail::appendReferenceMeshes(Scene* scene,
                                                               const ProjectInfo& project,
                                                               const PCBObjectReference& reference,
                                                               QStringList& ids,
                                                               QSet<QString>& seen)
{
    // The count is kept to see whether the mesh ids add anything. The layer lookup below is the
    // second choice, used when they add nothing and the reference names a layer.
    const int before = ids.size();
    for (const QString& id : reference.meshUuids)
        Shared::appendSceneMesh(scene, id, ids, seen);
    if (ids.size() != before || reference.graphicsId < 0)
        return;
    // The layer the reference names, wherever it now lives.
    for (const Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        // Layers are matched by id across all coordinate systems, and the search does not stop at
        // the first match.
        for (const Graphics* layer : system->getGraphics())
            if (layer && layer->getId() == reference.graphicsId)
                for (const std::string& uuid : layer->getMeshesUuidList())
                    Shared::appendSceneMesh(scene, QString::fromStdString(uuid), ids, seen);
    }
}

QStringList
PCBMechanicalToolpathBuilderDetail::referenceMeshes(Scene* scene, const ProjectInfo& project,
                                                    const QList<PCBObjectReference>& references)
{
    QStringList ids;
    // One set serves all the references, so a mesh named by two of them is recognised the second
    // time.
    QSet<QString> seen;
    for (const PCBObjectReference& reference : references)
        appendReferenceMeshes(scene, project, reference, ids, seen);
    return ids;
}

QStringList
PCBMechanicalToolpathBuilderDetail::fallbackOutlineMeshes(Scene* scene, const ProjectInfo& project,
                                                          const PCBOutlineFallbackState& state,
                                                          PCBExecutionSide side)
{
    if (state.contourMode == PCBOutlineFallbackMode::Disabled)
        return {};
    const PCBOutlineRepresentation representation =
        PCBOutlineCenterlineService::resolveRepresentation(scene, project, state, side);
    // An outline that cannot be resolved yields an empty list, the same as a Disabled one; neither
    // sets an error here, so callers have to treat empty as no outline.
    if (!representation.resolved || representation.meshId.isEmpty())
        return {};
    return {representation.meshId};
}

QStringList PCBMechanicalToolpathBuilderDetail::sourceBasicMeshes(Scene* scene,
                                                                  const ProjectInfo& project,
                                                                  const PCBSourceRecord& source,
                                                                  PCBExecutionSide side)
{
    const QList<Graphics*> layers = PCBSourceService::graphicsForSourceSide(project, source, side);
    const auto marked = [](const Graphics* layer, const char* marker) {
        return layer->getName().contains(QLatin1String(marker), Qt::CaseInsensitive);
    };
    // Needs a pass of its own before the filter, since one "--basic" layer changes what happens to
    // layers listed ahead of it. With "Edge", "Edge--basic" and "Edge--pad" just the second is
    // used; without it, "Edge" is.
    bool anyBasic = false;
    for (const Graphics* layer : layers)
        anyBasic = anyBasic || (layer && marked(layer, "--basic"));
    QStringList ids;
    QSet<QString> seen;
    for (const Graphics* layer : layers) {
        // The "--pad" test comes first, so a layer with both markers is left out.
        if (!layer || marked(layer, "--pad") || (anyBasic && !marked(layer, "--basic")))
            continue;
        Shared::appendGraphicsMeshes(scene, layer, ids, seen);
    }
    return ids;
}

QStringList
PCBMechanicalToolpathBuilderDetail::mappedOutlineMeshes(Scene* scene, const ProjectInfo& project,
                                                        const PCBLayerStrategyInfo& process,
                                                        PCBExecutionSide side)
{
    QStringList ids;
    QSet<QString> seen;
    for (const QString& sourceId : process.sourceIds) {
        const PCBSourceRecord* source = Shared::findSource(project.SchemeInfoPCB, sourceId);
        // Ids with no source, sources of another layer type and ineligible ones are passed over
        // without an error; if none is left the result is empty.
        if (!source || source->layerType != PCBLayerType::Outline ||
            !PCBSourceService::isMachiningEligible(*source))
            continue;
        // sourceBasicMeshes removes repeats within one source, and this second set does so across
        // sources, keeping the order of `sourceIds`.
        for (const QString& id : sourceBasicMeshes(scene, project, *source, side))
            Shared::appendUniqueMeshId(id, ids, seen);
    }
    return ids;
}

// The pointer leads into `pcb.outlineFallbacks`, so it holds only while that list lives and is not
// changed.
const PCBOutlineFallbackState*
PCBMechanicalToolpathBuilderDetail::activeOutlineOverride(const SchemeInfoPCB& pcb)
{
    // Top stands for a single-top board and for a two-sided one whose outline source side is
    // neither Top nor Bottom. A two-sided board with its source side set to Bottom looks for the
    // Bottom outline.
    PCBExecutionSide side = PCBExecutionSide::Top;
    if (pcb.boardMode == PCBBoardMode::SingleBottom)
        side = PCBExecutionSide::Bottom;
    else if (pcb.boardMode != PCBBoardMode::SingleTop &&
             (pcb.outlineSourceSide == PCBExecutionSide::Top ||
              pcb.outlineSourceSide == PCBExecutionSide::Bottom))
        side = pcb.outlineSourceSide;
    for (const PCBOutlineFallbackState& state : pcb.outlineFallbacks)
        if (state.side == side && state.enabled &&
            state.contourMode != PCBOutlineFallbackMode::Disabled)
            return &state;
    return nullptr;
}

QStringList
PCBMechanicalToolpathBuilderDetail::outlineProcessMeshes(Scene* scene, const ProjectInfo& project,
                                                         const PCBLayerStrategyInfo& process,
                                                         PCBExecutionSide side)
{
    // An override that exists is final: if it cannot be resolved the list is empty, and the mapped
    // layers are not tried in its place. `side` is the cut side, which may differ from the
    // override's own.
    if (const PCBOutlineFallbackState* manual = activeOutlineOverride(project.SchemeInfoPCB))
        return fallbackOutlineMeshes(scene, project, *manual, side);
    return mappedOutlineMeshes(scene, project, process, side);
}
