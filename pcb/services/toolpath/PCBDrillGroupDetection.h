#pragma once
// The holes and slots of a PCB machining side grouped by the kind of tool
// that machines them: read from the sizes the drill layers carry at the end
// of their names, holes met twice (a plated and a non-plated file, a file
// imported twice) kept once, the Top side's dowel pins in a group of their
// own, ordered, continued from the groups stored in the project (ids,
// switches and chosen tools survive) and given a recommended tool where
// they have none. Changes nothing; main thread only.

#include "pcb/model/PCBDrillGroupInfo.h"
#include "pcb/model/PCBEnums.h"
#include "pcb/services/toolpath/PCBDrillGroupCandidate.h"

#include <QList>
#include <QString>

class Scene;

class Mesh;
struct ProjectInfo;

// The side's groups in their final order.
QList<PCBDrillGroupInfo> detectDrillGroups(Scene* scene, const ProjectInfo& info,
                                           PCBExecutionSide side);

// Adds one hole or slot to the candidate of its key (made when missing);
// an unknown kind, a size outside (0, 100] mm or an invalid feature adds
// nothing.
void collectDrillFeature(QList<PCBDrillGroupCandidate>& candidates, int featureType, double sizeMm,
                         const PCBObjectReference& reference, bool registrationPin);

// Appends the line meshes of `mesh`'s subtree; false when a branch ends in
// anything else (or for null).
bool collectDrillLineMeshes(Mesh* mesh, QList<Mesh*>& out);

// The hole or slot a drill layer's name announces ("... --hole-- 0.30 mm",
// "... --slot-- 1.2 mm", "... --0.8mm"); false when it names none.
bool drillFeatureFromLayerName(const QString& name, PCBDrillFeatureType& type, double& sizeMm);
