// Regrouping a side's holes and slots under its drill tools, in automatic
// and in manual mode, and storing what changed.

#include "pcb/services/toolpath/PCBDrillToolAssignmentService.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBDrillToolRules.h"
#include "pcb/services/toolpath/PCBToolRecommendationService.h"
#include "project/ProjectInfo.h"

#include <QHash>
#include <QJsonValue>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace PCBDrillToolRules;

namespace {

// Serves group, task and tool entry ids alike.
QString newDrillGroupId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// What one rebuild works with: the side, its Drill process and the old and
// new group lists.
struct Regrouping
{
    // The references point at locals and project data of rebuild, so this object must not outlive
    // that call. `fresh` already holds the other sides' groups when the work starts, and both
    // modes append to it.
    PCBExecutionSide side;
    const PCBLayerStrategyInfo& strategy;
    const QList<PCBDrillGroupInfo>& old;
    QList<PCBDrillGroupInfo>& fresh;

    // One group of `features` under `key`, continuing the stored group of
    // that key (its ids and switch); nothing for no features.
    void assemble(const QString& key, const QString& toolId, double nominal, bool rounded,
                  QList<PCBDrillFeatureInfo> features) const
    {
        if (features.isEmpty())
            return;
        // Starting from the stored copy keeps groupId and taskId, so whatever refers to the group
        // by id still finds it after a regrouping.
        PCBDrillGroupInfo group;
        for (const PCBDrillGroupInfo& stored : old)
            if (stored.executionSide == side && stored.groupKey == key) {
                group = stored;
                break;
            }
        if (group.groupId.isEmpty()) {
            group.groupId = newDrillGroupId();
            group.taskId = newDrillGroupId();
        }
        group.groupKey = key;
        group.executionSide = side;
        // The switch is taken from the side's Drill process each time, for a continued group as
        // well as a new one.
        group.machiningEnabled = strategy.machiningEnabled;
        group.toolId = toolId;
        group.nominalToolDiameterMm = nominal;
        group.roundedSmallHoleGroup = rounded;
        // Sorting by reference key makes the stored order independent of the order in which the
        // holes were handed in, so an unchanged set of holes does not look like a change.
        std::stable_sort(features.begin(), features.end(),
                         [](const PCBDrillFeatureInfo& a, const PCBDrillFeatureInfo& b) {
                             return featureReferenceKey(a) < featureReferenceKey(b);
                         });
        group.features = features;
        group.holeDiametersMm.clear();
        group.holeReferences.clear();
        group.featureType = features.first().featureType;
        for (const PCBDrillFeatureInfo& feature : features) {
            // Diameters are compared exactly here, so two sizes that differ in the last digit are
            // listed separately.
            if (!group.holeDiametersMm.contains(feature.featureSizeMm))
                group.holeDiametersMm.append(feature.featureSizeMm);
            group.holeReferences.append(feature.objectReference);
            if (feature.featureType != group.featureType)
                group.featureType = PCBDrillFeatureType::Unknown;
        }
        fresh.append(group);
    }
};

// Keeps the detected groups as they are and derives the tool entries from them, one entry per tool
// id in the order the tools are first met. Two groups with the same tool give one entry with two
// group keys. A stored entry whose tool no group uses any more is not carried over.
QList<PCBDrillToolEntry> automaticMode(const Regrouping& work,
                                       const QList<PCBDrillToolEntry>& stored,
                                       const QList<PCBDrillGroupInfo>& groups)
{
    QList<PCBDrillToolEntry> working;
    QList<PCBDrillFeatureInfo> unassigned;
    for (const PCBDrillGroupInfo& group : groups) {
        if (group.executionSide != work.side)
            continue;
        // Pins bypass the tool entries: their group is passed on unchanged and appears in no
        // entry's key list.
        if (PCBDrillToolAssignmentService::isPinGroup(group)) {
            work.fresh.append(group);
            continue;
        }
        const ResolvedDrillTool tool = resolveDrillTool(group.toolId);
        // One feature that the tool cannot machine is enough to send the whole group to the
        // unassigned holes. The validity test comes first, so an unresolved tool is not scored.
        const bool fits = tool.valid && std::all_of(group.features.begin(), group.features.end(),
                                                    [&](const PCBDrillFeatureInfo& feature) {
                                                        return matchScore(tool, feature) > 0;
                                                    });
        if (!fits) {
            unassigned.append(group.features);
            continue;
        }
        work.fresh.append(group);
        auto entry = std::find_if(working.begin(), working.end(), [&](const PCBDrillToolEntry& e) {
            return e.toolId == group.toolId;
        });
        if (entry == working.end()) {
            PCBDrillToolEntry made;
            auto kept = std::find_if(stored.begin(), stored.end(), [&](const PCBDrillToolEntry& e) {
                return e.toolId == group.toolId;
            });
            if (kept != stored.end()) {
                // Reusing the stored entry keeps its id and flags; its group keys are cleared
                // below and collected anew.
                made = *kept;
            } else {
                const PCBToolRole role = group.roundedSmallHoleGroup ? PCBToolRole::HoleDrilling
                                                                     : PCBToolRole::SlotMilling;
                made.entryId = newDrillGroupId();
                made.systemRecommended =
                    group.toolId == PCBToolRecommendationService::recommendToolId(
                                        role, group.nominalToolDiameterMm);
                // Only a recommended drill of up to 0.6 mm is protected. The tiny margin lets a
                // diameter that floating point puts just above 0.6 still count.
                made.deletionProtected = made.systemRecommended && tool.valid && tool.isDrill &&
                                         tool.diameter <= 0.6 + 1e-9;
            }
            made.toolId = group.toolId;
            made.groupKeys.clear();
            working.append(made);
            // The append may have moved the list's storage, so the iterator is taken again before
            // it is used below.
            entry = working.end() - 1;
        }
        entry->groupKeys.append(group.groupKey);
    }
    if (!unassigned.isEmpty()) {
        // The sorted copy picks the nominal size from the feature with the lowest reference key,
        // which is also the one assemble puts first. The collection order therefore does not
        // affect it.
        QList<PCBDrillFeatureInfo> sorted = unassigned;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const PCBDrillFeatureInfo& a, const PCBDrillFeatureInfo& b) {
                             return featureReferenceKey(a) < featureReferenceKey(b);
                         });
        work.assemble(QLatin1String(kUnassignedGroupKey), QString(), sorted.first().featureSizeMm,
                      false, unassigned);
    }
    return working;
}

// Keeps the user's entries and their order and distributes the holes among them anew, hole by
// hole, by match score. Detected group borders and tools play no part, except that the pin group
// is passed on whole. `working` is a copy, so the caller's list stays unchanged.
QList<PCBDrillToolEntry> manualMode(const Regrouping& work, QList<PCBDrillToolEntry> working,
                                    const QList<PCBDrillGroupInfo>& groups)
{
    // Which entry held each hole before, so ties keep it where it was.
    QHash<QString, QString> previous;
    // This must run before the loop below clears groupKeys, since those keys are the only link
    // from an entry to its former holes.
    for (const PCBDrillToolEntry& entry : working)
        for (const PCBDrillGroupInfo& group : work.old)
            if (group.executionSide == work.side && entry.groupKeys.contains(group.groupKey))
                for (const PCBDrillFeatureInfo& feature : group.features)
                    previous.insert(featureReferenceKey(feature), entry.entryId);

    QList<ResolvedDrillTool> tools;
    QList<QList<PCBDrillFeatureInfo>> assigned;
    // `tools` and `assigned` run parallel to `working`; index i means the same entry in all three.
    for (PCBDrillToolEntry& entry : working) {
        entry.groupKeys.clear();
        tools.append(resolveDrillTool(entry.toolId));
        assigned.append(QList<PCBDrillFeatureInfo>());
    }
    QList<PCBDrillFeatureInfo> unassigned;
    for (const PCBDrillGroupInfo& group : groups) {
        if (group.executionSide != work.side)
            continue;
        if (PCBDrillToolAssignmentService::isPinGroup(group)) {
            work.fresh.append(group);
            continue;
        }
        for (const PCBDrillFeatureInfo& feature : group.features) {
            const QString held = previous.value(featureReferenceKey(feature));
            int best = -1;
            int bestScore = 0;
            for (int i = 0; i < working.size(); ++i) {
                const int score = matchScore(tools[i], feature);
                if (score <= 0)
                    continue;
                // A higher score wins. Among equal scores of 2 the wider tool wins, so 1.5 mm
                // beats 1.0 mm. Tools of equal diameter go to the entry that held the hole before,
                // and without such an entry the earlier one stays. At other scores, tools of
                // different diameter also leave the earlier entry in place.
                bool replaces = best < 0 || score > bestScore;
                if (!replaces && score == bestScore) {
                    const double difference = tools[i].diameter - tools[best].diameter;
                    if (score == 2 && std::abs(difference) > 0.0001)
                        replaces = difference > 0.0;
                    else if (std::abs(difference) <= 0.0001)
                        replaces = working[i].entryId == held;
                }
                if (replaces) {
                    best = i;
                    bestScore = score;
                }
            }
            if (best < 0)
                unassigned.append(feature);
            else
                assigned[best].append(feature);
        }
    }
    for (int i = 0; i < working.size(); ++i) {
        // An entry without holes stays in the list with no group keys, so a tool the user added is
        // not lost.
        if (assigned[i].isEmpty())
            continue;
        // The key is built from the entry id, which survives a rebuild, so assemble finds the
        // stored group again even after the entry's tool was changed.
        const QString key = QLatin1String(kEntryGroupPrefix) + working[i].entryId;
        working[i].groupKeys.append(key);
        work.assemble(key, working[i].toolId, tools[i].diameter, tools[i].isDrill, assigned[i]);
    }
    if (!unassigned.isEmpty())
        work.assemble(QLatin1String(kUnassignedGroupKey), QString(),
                      unassigned.first().featureSizeMm, false, unassigned);
    return working;
}

} // namespace

QList<PCBDrillToolEntry> PCBDrillToolAssignmentService::entries(const SchemeInfoPCB& pcb,
                                                                PCBExecutionSide side)
{
    const PCBLayerStrategyInfo* strategy = drillStrategy(pcb, side);
    if (!strategy)
        return {};
    // A missing value reads as an empty array, so a side that has stored nothing yields no
    // entries.
    return entriesFromJson(strategy->parameters.value(QLatin1String(kEntriesKey)).toArray());
}

bool PCBDrillToolAssignmentService::isManual(const SchemeInfoPCB& pcb, PCBExecutionSide side)
{
    const PCBLayerStrategyInfo* strategy = drillStrategy(pcb, side);
    // Without a strategy or a stored flag the side counts as automatic.
    return strategy && strategy->parameters.value(QLatin1String(kUserAdjustedKey)).toBool(false);
}

bool PCBDrillToolAssignmentService::isPinGroup(const PCBDrillGroupInfo& group)
{
    return group.groupKey == QLatin1String(kPinGroupKey);
}

bool PCBDrillToolAssignmentService::isUnassignedGroup(const PCBDrillGroupInfo& group)
{
    return group.groupKey == QLatin1String(kUnassignedGroupKey);
}

// Uses the same scoring as rebuild, so a tool accepted here is also one that rebuild may give the
// feature to.
bool PCBDrillToolAssignmentService::matchesTool(const Tool& tool,
                                                const PCBDrillFeatureInfo& feature)
{
    return matchScore(resolvedFromTool(tool), feature) >= 1;
}

// Regroups one side and stores the result; true means that groups or entries changed. Without a
// Drill strategy, or on a read-only scheme, nothing is touched and the result is false. Groups of
// the other sides are carried over as they are.
bool PCBDrillToolAssignmentService::rebuild(ProjectInfo& info, PCBExecutionSide side,
                                            const QList<PCBDrillGroupInfo>& groups,
                                            PcbSceneContext* scene)
{
    SchemeInfoPCB& pcb = info.SchemeInfoPCB;
    PCBLayerStrategyInfo* strategy = drillStrategy(pcb, side);
    if (!strategy || pcb.bReadOnly)
        return false;
    const QList<PCBDrillToolEntry> stored = entries(pcb, side);
    // A copy is needed because pcb.drillGroups is replaced below, while the old groups still serve
    // for continuing ids, for the comparison and for the invalidation.
    const QList<PCBDrillGroupInfo> old = pcb.drillGroups;
    // A copy: `groups` may be the stored list itself.
    const QList<PCBDrillGroupInfo> detected = groups;
    QList<PCBDrillGroupInfo> fresh;
    for (const PCBDrillGroupInfo& group : old)
        if (group.executionSide != side)
            fresh.append(group);

    const Regrouping work{side, *strategy, old, fresh};
    const QList<PCBDrillToolEntry> working = isManual(pcb, side)
                                                 ? manualMode(work, stored, detected)
                                                 : automaticMode(work, stored, detected);

    const bool groupsChanged = drillGroupsSignature(old) != drillGroupsSignature(fresh);
    const QJsonArray entriesJson = entriesToJson(working);
    // A side that never stored entries reads as an empty list, so a first
    // refresh without holes changes nothing the user would have to save.
    const bool entriesChanged =
        strategy->parameters.value(QLatin1String(kEntriesKey)).toArray() != entriesJson;
    if (groupsChanged) {
        // Toolpaths are invalidated only when this side's own signature differs, and before the
        // new list is stored. The old list is handed over as well, since it names the groups the
        // existing toolpaths were made for.
        if (drillGroupsSignature(old, side) != drillGroupsSignature(fresh, side))
            invalidateDrillToolpaths(info, side, old, scene);
        pcb.drillGroups = fresh;
    }
    strategy->parameters.insert(QLatin1String(kEntriesKey), entriesJson);
    return groupsChanged || entriesChanged;
}
