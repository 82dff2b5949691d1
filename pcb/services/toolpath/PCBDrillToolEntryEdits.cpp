// The user's edits of a side's drill tool list: add, replace and remove
// tools, and the reset to the automatic assignment.

#include "pcb/services/toolpath/PCBDrillToolAssignmentService.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBDrillToolRules.h"
#include "project/ProjectInfo.h"

#include <QObject>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace PCBDrillToolRules;

namespace {

void setEditError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Tools by diameter, drills before corn bits before the rest at one size;
// entries without a usable tool last, in the order they were added.
void sortEntries(QList<PCBDrillToolEntry>& entries)
{
    // Keeps rank and diameter beside the entry, so each tool is looked up in the cutter library
    // once and not in every comparison of the sort.
    struct Ranked
    {
        PCBDrillToolEntry entry;
        int rank;
        double diameter;
    };
    QList<Ranked> ranked;
    for (const PCBDrillToolEntry& entry : entries) {
        const ResolvedDrillTool tool = resolveDrillTool(entry.toolId);
        ranked.append({entry, toolClassRank(tool), tool.diameter});
    }
    // Rank 3 is settled first, since an unusable tool has no size to compare. Otherwise diameters
    // up to 0.0001 apart count as one size: a 0.8 drill (rank 0) comes before a 0.8 corn bit (rank
    // 1), and both before a 1.0 drill. The stable sort leaves full ties in list order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.rank == 3 || b.rank == 3)
            return a.rank < b.rank;
        if (std::abs(a.diameter - b.diameter) > 0.0001)
            return a.diameter < b.diameter;
        return a.rank < b.rank;
    });
    entries.clear();
    for (const Ranked& r : ranked)
        entries.append(r.entry);
}

// The four edits end here with their changed copy of the list; until this call nothing stored has
// changed.
void commitEntries(ProjectInfo& info, PCBExecutionSide side, QList<PCBDrillToolEntry> list,
                   PcbSceneContext* scene)
{
    PCBLayerStrategyInfo* strategy = drillStrategy(info.SchemeInfoPCB, side);
    if (!strategy)
        return;
    // A copy, because rebuild stores new groups inside `info` and must not read its input from the
    // list it replaces.
    const QList<PCBDrillGroupInfo> groups = info.SchemeInfoPCB.drillGroups;
    sortEntries(list);
    // rebuild takes no entry list, so the new list and the manual flag must be in the process
    // parameters before the call; otherwise it would regroup under the old tools.
    strategy->parameters.insert(QLatin1String(kEntriesKey), entriesToJson(list));
    strategy->parameters.insert(QLatin1String(kUserAdjustedKey), true);
    PCBDrillToolAssignmentService::rebuild(info, side, groups, scene);
}

// A refusal from here leaves `error` without a text.
bool editable(const ProjectInfo& info, PCBExecutionSide side)
{
    return !info.SchemeInfoPCB.bReadOnly && drillStrategy(info.SchemeInfoPCB, side);
}

// Both flags stay false, so a row the user adds is not protected from deletion.
PCBDrillToolEntry newEntry(const QString& toolId)
{
    PCBDrillToolEntry entry;
    entry.entryId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.toolId = toolId;
    return entry;
}

bool toolListed(const QList<PCBDrillToolEntry>& entries, const QString& toolId)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const PCBDrillToolEntry& e) { return e.toolId == toolId; });
}

} // namespace

// One walk finds the entry and counts the other rows with a chosen tool. Only a protected entry
// and the last tool over remaining holes give a text; an empty list, an unknown id and a read-only
// part return false silently.
bool PCBDrillToolAssignmentService::canRemove(const SchemeInfoPCB& pcb, PCBExecutionSide side,
                                              const QString& entryId, QString* error)
{
    const QList<PCBDrillToolEntry> list = entries(pcb, side);
    if (list.isEmpty())
        return false;
    bool found = false;
    int otherTools = 0;
    for (const PCBDrillToolEntry& entry : list) {
        if (entry.entryId == entryId) {
            if (entry.deletionProtected) {
                setEditError(error, QObject::tr("This system-recommended drill entry is protected "
                                                "from deletion, including after a tool change."));
                return false;
            }
            found = true;
        } else if (!entry.toolId.isEmpty()) {
            // Rows without a tool don't count: with one 0.8 row and two empty ones, removing the
            // 0.8 row leaves 0 here and leads on to the check for holes.
            ++otherTools;
        }
    }
    if (!found || pcb.bReadOnly)
        return false;
    if (otherTools >= 1)
        return true;
    // With no other tool left, the entry may still go if the side has no holes or slots beyond the
    // registration pins.
    for (const PCBDrillGroupInfo& group : pcb.drillGroups) {
        if (group.executionSide == side && !isPinGroup(group) && !group.features.isEmpty()) {
            setEditError(error,
                         QObject::tr("Keep at least one tool while ordinary holes are present."));
            return false;
        }
    }
    return true;
}

bool PCBDrillToolAssignmentService::addTool(ProjectInfo& info, PCBExecutionSide side,
                                            const QString& toolId, QString* error,
                                            PcbSceneContext* scene)
{
    if (!editable(info, side))
        return false;
    if (!resolveDrillTool(toolId).valid) {
        setEditError(error, QObject::tr("Select a tool with a valid cutting diameter."));
        return false;
    }
    QList<PCBDrillToolEntry> list = entries(info.SchemeInfoPCB, side);
    // Keeps one row per tool; replaceTool keeps the same rule by merging.
    if (toolListed(list, toolId)) {
        setEditError(error, QObject::tr("This tool is already in the list."));
        return false;
    }
    list.append(newEntry(toolId));
    commitEntries(info, side, list, scene);
    return true;
}

bool PCBDrillToolAssignmentService::addEmptyTool(ProjectInfo& info, PCBExecutionSide side,
                                                 QString* /*error*/, PcbSceneContext* scene)
{
    if (!editable(info, side))
        return false;
    QList<PCBDrillToolEntry> list = entries(info.SchemeInfoPCB, side);
    list.append(newEntry(QString()));
    commitEntries(info, side, list, scene);
    return true;
}

bool PCBDrillToolAssignmentService::replaceTool(ProjectInfo& info, PCBExecutionSide side,
                                                const QString& entryId, const QString& toolId,
                                                QString* error, PcbSceneContext* scene)
{
    if (!editable(info, side))
        return false;
    if (!resolveDrillTool(toolId).valid) {
        setEditError(error, QObject::tr("Select a tool with a valid cutting diameter."));
        return false;
    }
    QList<PCBDrillToolEntry> list = entries(info.SchemeInfoPCB, side);
    int target = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].entryId == entryId)
            target = i;
    // Choosing the tool the row already holds is no change, so the side isn't switched to manual
    // mode.
    if (target < 0 || list[target].toolId == toolId)
        return false;
    // A tool another row holds: the two rows become one, which machines
    // what both did and keeps what either was protected by.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (i == target || list[i].toolId != toolId)
            continue;
        PCBDrillToolEntry& kept = list[target];
        kept.systemRecommended = kept.systemRecommended || list[i].systemRecommended;
        kept.deletionProtected = kept.deletionProtected || list[i].deletionProtected;
        for (const QString& key : list[i].groupKeys)
            if (!kept.groupKeys.contains(key))
                kept.groupKeys << key;
        // The loop runs from the end, so a removal doesn't shift rows still to be visited. A row
        // removed before the target moves the target down: with the target at 2 and the same tool
        // at 0, the target becomes 1.
        list.removeAt(i);
        if (i < target)
            --target;
    }
    list[target].toolId = toolId;
    commitEntries(info, side, list, scene);
    return true;
}

bool PCBDrillToolAssignmentService::removeTool(ProjectInfo& info, PCBExecutionSide side,
                                               const QString& entryId, QString* error,
                                               PcbSceneContext* scene)
{
    // Also covers the read-only part and the missing Drill process, whose entry list is empty.
    if (!canRemove(info.SchemeInfoPCB, side, entryId, error))
        return false;
    QList<PCBDrillToolEntry> list = entries(info.SchemeInfoPCB, side);
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].entryId == entryId) {
            list.removeAt(i);
            break;
        }
    }
    commitEntries(info, side, list, scene);
    return true;
}

void PCBDrillToolAssignmentService::resetTools(ProjectInfo& info, PCBExecutionSide side,
                                               PcbSceneContext* scene)
{
    SchemeInfoPCB& pcb = info.SchemeInfoPCB;
    PCBLayerStrategyInfo* strategy = drillStrategy(pcb, side);
    if (!strategy || pcb.bReadOnly)
        return;
    // Must run before the groups are dropped, as it finds the affected toolpaths through their
    // features.
    invalidateDrillToolpaths(info, side, pcb.drillGroups, scene);
    strategy->parameters.remove(QLatin1String(kEntriesKey));
    strategy->parameters.remove(QLatin1String(kUserAdjustedKey));
    // The other side's groups and the pin group stay. No rebuild follows here, so the side has no
    // ordinary groups until a caller runs one.
    QList<PCBDrillGroupInfo> kept;
    for (const PCBDrillGroupInfo& group : pcb.drillGroups)
        if (group.executionSide != side || isPinGroup(group))
            kept.append(group);
    pcb.drillGroups = kept;
}
