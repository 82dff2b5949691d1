/*
 * Turns library cutters into a measured diameter and a class, scores them against holes and slots,
 * and converts entries and groups to JSON for storing and comparing. A tool id goes through
 * resolveDrillTool to a resolved tool, which matchScore and toolClassRank then judge; both check
 * `valid` before they use the diameter. Group signatures sort their input first, so the order of
 * groups in a list doesn't count as a change. Invalidation follows the features of the given
 * groups to mesh ids and from there to the operations that selected those meshes, so it needs the
 * groups as they were before they are replaced or dropped.
 */
#include "pcb/services/toolpath/PCBDrillToolRules.h"

#include "library/CutterLibraryStore.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "pcb/model/PCBJson.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/PcbSceneContext.h"
#include "pcb/services/toolpath/PCBToolRecommendationService.h"
#include "project/ProjectInfo.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace PCBDrillToolRules {

// The first two name stored process parameters; with a changed text, lists stored earlier would no
// longer be found.
const char* const kEntriesKey = "drillToolEntries";
const char* const kUserAdjustedKey = "drillToolsUserAdjusted";
const char* const kPinGroupKey = "registration-pins";
const char* const kUnassignedGroupKey = "drill-unassigned";
const char* const kEntryGroupPrefix = "drill-entry-";

namespace {

// Compared with Tool::getToolType(), so they must agree with the type codes the cutter library
// uses.
constexpr int kFlatEndType = 1;
constexpr int kEngravingType = 3;
constexpr int kDrillType = 5;

bool positiveFinite(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// One body for the const and the non-const lookup; the first matching process wins if a side has
// several.
template <typename Pcb, typename Strategy>
Strategy* findDrillStrategy(Pcb& pcb, PCBExecutionSide side)
{
    for (Strategy& strategy : pcb.layerStrategies)
        if (strategy.executionSide == side && strategy.layerType == PCBLayerType::Drill)
            return &strategy;
    return nullptr;
}

// Collects the mesh and all its descendants. `mesh` must not be null; null children are skipped.
void appendTree(const Mesh* mesh, QSet<QString>& ids)
{
    ids.insert(QString::fromStdString(mesh->uuid));
    for (const Mesh* child : mesh->children)
        if (child)
            appendTree(child, ids);
}

} // namespace

PCBLayerStrategyInfo* drillStrategy(SchemeInfoPCB& pcb, PCBExecutionSide side)
{
    return findDrillStrategy<SchemeInfoPCB, PCBLayerStrategyInfo>(pcb, side);
}

const PCBLayerStrategyInfo* drillStrategy(const SchemeInfoPCB& pcb, PCBExecutionSide side)
{
    return findDrillStrategy<const SchemeInfoPCB, const PCBLayerStrategyInfo>(pcb, side);
}

QJsonArray entriesToJson(const QList<PCBDrillToolEntry>& entries)
{
    QJsonArray array;
    for (const PCBDrillToolEntry& entry : entries) {
        QJsonObject object;
        object.insert(QStringLiteral("entryId"), entry.entryId);
        object.insert(QStringLiteral("toolId"), entry.toolId);
        object.insert(QStringLiteral("systemRecommended"), entry.systemRecommended);
        object.insert(QStringLiteral("deletionProtected"), entry.deletionProtected);
        object.insert(QStringLiteral("groupKeys"), PCBJson::stringListToJson(entry.groupKeys));
        array.append(object);
    }
    return array;
}

QList<PCBDrillToolEntry> entriesFromJson(const QJsonArray& array)
{
    QList<PCBDrillToolEntry> entries;
    for (const QJsonValue& value : array) {
        // A value of another kind becomes an empty object here, so it has no entryId to read.
        const QJsonObject object = value.toObject();
        PCBDrillToolEntry entry;
        entry.entryId = PCBJson::textOr(object.value(QStringLiteral("entryId")));
        if (entry.entryId.isEmpty())
            continue;
        entry.toolId = PCBJson::textOr(object.value(QStringLiteral("toolId")));
        entry.systemRecommended =
            PCBJson::boolOr(object.value(QStringLiteral("systemRecommended")), false);
        entry.deletionProtected =
            PCBJson::boolOr(object.value(QStringLiteral("deletionProtected")), false);
        entry.groupKeys = PCBJson::stringListFromJson(object.value(QStringLiteral("groupKeys")));
        entries.append(entry);
    }
    return entries;
}

// Measures the tool by the size that decides the hole: a drill by its drill diameter, an engraving
// tool by its tip. A drill with a general diameter of 3.175 and a drill diameter of 0.8 counts as
// 0.8; if the drill diameter is 0, it stays at 3.175. Each type but the drill counts as milling.
ResolvedDrillTool resolvedFromTool(const Tool& tool)
{
    ResolvedDrillTool resolved;
    resolved.tool = tool;
    const int type = tool.getToolType();
    resolved.diameter = tool.getDiameter();
    if (type == kDrillType && positiveFinite(tool.getDrillDiameter()))
        resolved.diameter = tool.getDrillDiameter();
    else if (type == kEngravingType && positiveFinite(tool.getTipDiameter()))
        resolved.diameter = tool.getTipDiameter();
    resolved.valid = positiveFinite(resolved.diameter);
    resolved.isDrill = type == kDrillType;
    resolved.isMilling = !resolved.isDrill;
    return resolved;
}

ResolvedDrillTool resolveDrillTool(const QString& toolId)
{
    Tool tool;
    if (toolId.isEmpty() || !CutterLibraryStore::instance().getCutterFromSql(toolId, tool))
        return ResolvedDrillTool();
    return resolvedFromTool(tool);
}

int matchScore(const ResolvedDrillTool& tool, const PCBDrillFeatureInfo& feature)
{
    if (!tool.valid || !feature.isValid() || !positiveFinite(feature.featureSizeMm))
        return 0;
    // The size on the 0.01 mm grid; the nudge lifts sizes stored just below
    // a half.
    const double size = std::round(feature.featureSizeMm * 100.0 + 0.000000001) / 100.0;
    // A size such as 0.004 mm rounds to 0 on the grid and matches nothing.
    if (size <= 0.0)
        return 0;
    const bool round = feature.featureType == PCBDrillFeatureType::RoundHole;
    // Round holes up to 0.6 mm accept a drill of the size rounded to a tenth and nothing else: the
    // milling and fallback scores below are both closed to them.
    const bool small = round && size <= 0.6;
    const double target = small ? SchemeCommFunc::roundToolParamToTenth(size) : size;
    if (round && tool.isDrill && std::abs(tool.diameter - target) <= 0.0001)
        return 3;
    // A slot is pocketed: a cutter as wide as it finds nothing to cut.
    const double room = round ? 0.0 : PCBToolRecommendationService::kMillingMarginMm;
    // A 1.04 mm round hole takes a milling tool up to 1.04 mm, while a slot also needs the margin
    // left free. The tiny tolerance keeps a cutter of exactly the limit from failing through
    // floating-point error.
    if (!small && tool.isMilling && tool.diameter <= size - room + 0.000000001)
        return 2;
    // A fallback for larger round holes, reached when the drill missed the exact size above. Slots
    // get no score from a drill.
    if (round && size > 0.6 && tool.isDrill &&
        std::abs(tool.diameter - SchemeCommFunc::roundToolParamToTenth(size)) <= 0.0001)
        return 1;
    return 0;
}

int toolClassRank(const ResolvedDrillTool& tool)
{
    if (!tool.valid)
        return 3;
    if (tool.isDrill)
        return 0;
    // A flat-end tool counts as a corn bit by its name alone; without a listed name it falls
    // through to 2.
    if (tool.tool.getToolType() == kFlatEndType) {
        for (const QString& name : PCBToolRecommendationService::cornBitNames())
            if (tool.tool.getToolName().contains(name, Qt::CaseInsensitive))
                return 1;
    }
    return 2;
}

QString featureReferenceKey(const PCBDrillFeatureInfo& feature)
{
    // QJsonObject keeps its keys sorted, so the text is canonical.
    return QString::fromUtf8(
        QJsonDocument(feature.objectReference.toJson()).toJson(QJsonDocument::Compact));
}

namespace {

// Takes the list by value, because sorting must leave the caller's order alone.
QJsonArray groupListSignature(QList<PCBDrillGroupInfo> groups)
{
    std::stable_sort(groups.begin(), groups.end(),
                     [](const PCBDrillGroupInfo& a, const PCBDrillGroupInfo& b) {
                         if (a.executionSide != b.executionSide)
                             return a.executionSide < b.executionSide;
                         return a.groupKey < b.groupKey;
                     });
    QJsonArray array;
    for (const PCBDrillGroupInfo& group : groups)
        array.append(group.toJson());
    return array;
}

} // namespace

QJsonArray drillGroupsSignature(const QList<PCBDrillGroupInfo>& groups)
{
    return groupListSignature(groups);
}

QJsonArray drillGroupsSignature(const QList<PCBDrillGroupInfo>& groups, PCBExecutionSide side)
{
    QList<PCBDrillGroupInfo> kept;
    for (const PCBDrillGroupInfo& group : groups)
        if (group.executionSide == side && group.groupKey != QLatin1String(kPinGroupKey))
            kept.append(group);
    return groupListSignature(kept);
}

void invalidateDrillToolpaths(ProjectInfo& info, PCBExecutionSide side,
                              const QList<PCBDrillGroupInfo>& groups, PcbSceneContext* scene)
{
    // Top and Bottom use the first and second coordinate system. For another side, or a missing
    // system, nothing is invalidated.
    const int index =
        side == PCBExecutionSide::Top ? 0 : (side == PCBExecutionSide::Bottom ? 1 : -1);
    Coordinates* system = index >= 0 ? info.lstCoordinate.value(index, nullptr) : nullptr;
    if (!system)
        return;

    QStringList ids;
    QSet<QString> listed;
    const auto add = [&](const QString& id) {
        if (!listed.contains(id)) {
            listed.insert(id);
            ids.append(id);
        }
    };
    for (const PCBDrillGroupInfo& group : groups) {
        if (group.executionSide != side || group.groupKey == QLatin1String(kPinGroupKey))
            continue;
        for (const PCBDrillFeatureInfo& feature : group.features) {
            const PCBObjectReference& reference = feature.objectReference;
            for (const QString& id : reference.meshUuids)
                add(id);
            if (reference.graphicsId < 0)
                continue;
            // A feature may name a layer instead of meshes; the layer is looked up in all
            // coordinate systems, not just the side's own.
            for (const Coordinates* coordinates : info.lstCoordinate) {
                if (!coordinates)
                    continue;
                for (const Graphics* layer : coordinates->getGraphics())
                    if (layer && layer->getId() == reference.graphicsId)
                        for (const std::string& uuid : layer->getMeshesUuidList())
                            add(QString::fromStdString(uuid));
            }
        }
    }

    QSet<QString> machined;
    Scene* sceneForIds = pcbSceneOf(scene);
    for (const QString& id : ids) {
        machined.insert(id);
        // An operation may have selected a child of the referenced mesh, so the whole tree counts.
        // Without a scene only the ids named directly can match.
        if (const Mesh* mesh = sceneForIds ? sceneForIds->getMeshById(id.toStdString()) : nullptr)
            appendTree(mesh, machined);
    }

    for (Paths* path : system->getPath()) {
        if (!path)
            continue;
        bool affected = false;
        for (const std::string& uuid : path->getSelectedMeshesUuid())
            affected = affected || machined.contains(QString::fromStdString(uuid));
        if (!affected)
            continue;
        // The state is reset even when there is no scene to hide toolpaths in.
        path->setPathState(static_cast<PathState>(0));
        if (!scene)
            continue;
        for (const auto& toolpath : path->getMapGcodeMeshesUuid())
            for (const std::string& uuid : toolpath.second)
                scene->showToolpath(uuid, false, 1);
    }
}

} // namespace PCBDrillToolRules
