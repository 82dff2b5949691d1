#pragma once
// Lookups over the processes of a PCB project that the strategy page, its
// cards and its copper recommendation share.

#include "pcb/model/PCBEnums.h"

#include <QList>
#include <QString>
#include <QStringList>

class PCBLayerStrategyInfo;
class SchemeInfoPCB;
class Scene;
struct ProjectInfo;

// The process of a side and layer type: the first one with both; null
// when there is none.
PCBLayerStrategyInfo* findLayerStrategy(SchemeInfoPCB& pcb, PCBExecutionSide side,
                                        PCBLayerType type);
const PCBLayerStrategyInfo* findLayerStrategy(const SchemeInfoPCB& pcb, PCBExecutionSide side,
                                              PCBLayerType type);

// Where a solder-mask process takes its openings from: "mappedSoldermask"
// unless it says otherwise.
QString soldermaskGeometrySource(const PCBLayerStrategyInfo& strategy);

// The copper tools of a process; a process that only names a `toolId`
// counts as having that one tool.
QStringList copperToolIdList(const PCBLayerStrategyInfo& strategy);

// Whether the board outline of the outline source side is settled enough
// for the copper tools to be chosen.
bool isOutlineConfirmed(Scene* scene, const ProjectInfo& project);

// Enabled Top dowel pins with at least one position of valid geometry: they
// count as a source of the Top side's Drill process.
bool hasReferencedTopRegistrationPins(const SchemeInfoPCB& pcb);

// The side whose page machines the board outline: Top on a single-top
// board, Bottom on the others; Unassigned without a board mode.
PCBExecutionSide outlineMachiningSide(PCBBoardMode mode);

// The "Show current layer only" key of the outline setup card (the other
// cards use their layer type).
constexpr int kOutlineSetupLayerKey = -2;

// The sides a two-sided board's drill files are drilled from, Top first:
// one unless files were given different sides; none on other boards.
QList<PCBExecutionSide> drillFileSides(const SchemeInfoPCB& pcb);
