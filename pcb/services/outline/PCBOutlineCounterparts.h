#pragma once
// The copies, on the other machining side, of line meshes chosen in the
// shared board-outline layer: the line at the same position under the
// same-index mesh of that layer's other-side reference.

#include "pcb/model/PCBEnums.h"

#include <QList>

class Mesh;
class ProjectInfo;
class Scene;

// True, with one distinct counterpart per selected mesh in `counterparts`,
// when every selected mesh lies in a shared outline layer whose copy on
// `target` holds it too; false otherwise (`counterparts` then empty).
bool sharedOutlineCounterparts(const ProjectInfo& project, const QList<Mesh*>& selected,
                               PCBExecutionSide source, PCBExecutionSide target, Scene* scene,
                               QList<Mesh*>& counterparts);
