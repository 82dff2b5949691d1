#pragma once
// The rules the drill tool assignment and its entry edits share: where a
// side keeps its entries, how a cutter is measured and scored against a
// hole or slot, how features and group lists are compared from one rebuild
// to the next, and how a side's drill toolpaths are marked out of date.

#include "pcb/model/PCBDrillGroupInfo.h"
#include "pcb/model/PCBEnums.h"
#include "pcb/services/toolpath/PCBDrillToolEntry.h"
#include "pcb/services/toolpath/ResolvedDrillTool.h"

#include <QJsonArray>
#include <QList>
#include <QString>

class SchemeScenePort;
using PcbSceneContext = SchemeScenePort;

class PCBLayerStrategyInfo;
class SchemeInfoPCB;
struct ProjectInfo;

namespace PCBDrillToolRules {

// The keys of the side's Drill process parameters.
extern const char* const kEntriesKey;
extern const char* const kUserAdjustedKey;
extern const char* const kPinGroupKey;
extern const char* const kUnassignedGroupKey;
extern const char* const kEntryGroupPrefix;

// The side's first Drill process, or null.
PCBLayerStrategyInfo* drillStrategy(SchemeInfoPCB& pcb, PCBExecutionSide side);
const PCBLayerStrategyInfo* drillStrategy(const SchemeInfoPCB& pcb, PCBExecutionSide side);

QJsonArray entriesToJson(const QList<PCBDrillToolEntry>& entries);
// Entries without an id are skipped.
QList<PCBDrillToolEntry> entriesFromJson(const QJsonArray& array);

// The library's cutter of that id; invalid for an empty or unknown id.
ResolvedDrillTool resolveDrillTool(const QString& toolId);
ResolvedDrillTool resolvedFromTool(const Tool& tool);
// 3 the exact drill, 2 a milling tool that fits inside, 1 a drill of the
// size rounded to 0.1 mm, 0 no match.
int matchScore(const ResolvedDrillTool& tool, const PCBDrillFeatureInfo& feature);
// 0 drill, 1 corn bit, 2 another usable tool, 3 no usable tool.
int toolClassRank(const ResolvedDrillTool& tool);

// The compact JSON of the feature's reference, keys sorted: identifies a
// hole or slot from one rebuild to the next.
QString featureReferenceKey(const PCBDrillFeatureInfo& feature);
// The groups as a JSON array, ordered by side and key; with a side, that
// side's groups only and without the pin group.
QJsonArray drillGroupsSignature(const QList<PCBDrillGroupInfo>& groups);
QJsonArray drillGroupsSignature(const QList<PCBDrillGroupInfo>& groups, PCBExecutionSide side);

// Resets the side's operations that machine a hole or slot of `groups` to
// "not computed" and hides their toolpaths through `scene` (may be null:
// then nothing is hidden).
void invalidateDrillToolpaths(ProjectInfo& info, PCBExecutionSide side,
                              const QList<PCBDrillGroupInfo>& groups, PcbSceneContext* scene);

} // namespace PCBDrillToolRules
