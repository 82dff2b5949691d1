#pragma once
// Which cutter machines each hole and slot of a PCB machining side. A side
// keeps an ordered list of drill tool entries and its drill groups in the
// PCB part. Automatic mode accepts the detected groups whose recommended
// tool fits all their features and derives the entries from them; manual
// mode (after the user edited the list) regroups every hole and slot under
// the entry whose tool fits it best. Holes no tool can machine gather in
// the "drill-unassigned" group; the "registration-pins" group passes
// through untouched. Every change is refused while the PCB part is
// read-only. Static functions; main thread only.

#include "pcb/model/PCBDrillGroupInfo.h"
#include "pcb/model/PCBEnums.h"
#include "pcb/services/toolpath/PCBDrillToolEntry.h"

#include <QList>
#include <QString>

class SchemeInfoPCB;
class SchemeScenePort;
using PcbSceneContext = SchemeScenePort;
class Tool;
struct ProjectInfo;

class PCBDrillToolAssignmentService
{
public:
    PCBDrillToolAssignmentService() = delete;

    // The side's stored entries; empty without a Drill process.
    static QList<PCBDrillToolEntry> entries(const SchemeInfoPCB& pcb, PCBExecutionSide side);
    // Whether the user adjusted the side's tools.
    static bool isManual(const SchemeInfoPCB& pcb, PCBExecutionSide side);
    static bool isPinGroup(const PCBDrillGroupInfo& group);
    static bool isUnassignedGroup(const PCBDrillGroupInfo& group);
    static bool matchesTool(const Tool& tool, const PCBDrillFeatureInfo& feature);
    // Regroups the side from `groups` (the side's members only), stores
    // groups and entries and marks affected toolpaths out of date, hiding
    // them through `scene` when given; true when the stored groups or
    // entries changed.
    static bool rebuild(ProjectInfo& info, PCBExecutionSide side,
                        const QList<PCBDrillGroupInfo>& groups, PcbSceneContext* scene = nullptr);

    // The user's edits of the entry list. Each stores the list in its
    // sorted order, switches the side to manual mode and regroups it as
    // rebuild does; `error` (may be null) receives the reason of a refusal
    // that has one.
    static bool canRemove(const SchemeInfoPCB& pcb, PCBExecutionSide side, const QString& entryId,
                          QString* error);
    static bool addTool(ProjectInfo& info, PCBExecutionSide side, const QString& toolId,
                        QString* error, PcbSceneContext* scene = nullptr);
    static bool addEmptyTool(ProjectInfo& info, PCBExecutionSide side, QString* error,
                             PcbSceneContext* scene = nullptr);
    // A tool another entry holds merges the two entries into this one.
    static bool replaceTool(ProjectInfo& info, PCBExecutionSide side, const QString& entryId,
                            const QString& toolId, QString* error,
                            PcbSceneContext* scene = nullptr);
    static bool removeTool(ProjectInfo& info, PCBExecutionSide side, const QString& entryId,
                           QString* error, PcbSceneContext* scene = nullptr);
    // Back to automatic mode: the side's entries and non-pin groups go; the
    // next rebuild recreates them from the recommended tools.
    static void resetTools(ProjectInfo& info, PCBExecutionSide side,
                           PcbSceneContext* scene = nullptr);
};
