#pragma once
// The line meshes a side's copper and board outline are machined from, and
// those of one source; fresh id lists, each id once.

#include "pcb/model/PCBEnums.h"

#include <QStringList>

class Scene;

class PCBSourceRecord;
class ProjectInfo;

// The side's machinable copper layers, board-outline loops taken out.
QStringList collectCopperMeshIds(Scene* scene, const ProjectInfo& info, PCBExecutionSide side);
// The outline choice's representation on `side`, else the mapped Outline
// layers.
QStringList collectOutlineMeshIds(Scene* scene, const ProjectInfo& info, PCBExecutionSide side);
// Unassigned means the source's own side. "--basic" layers win over the
// rest; "--pad" layers never count.
QStringList collectSourceMeshIds(Scene* scene, const ProjectInfo& info,
                                 const PCBSourceRecord& source, PCBExecutionSide side);
