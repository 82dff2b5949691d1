#pragma once
// One pocket per enabled solder-mask process, milling the mask open over
// the pads: from the mapped solder-mask layers, or the copper layers' pads
// when the process asks for that fallback. Top processes come before
// Bottom ones. Reads the project and the scene, never changes the
// project; static functions, main thread only.

#include "pcb/model/PCBEnums.h"

#include <QHash>
#include <QList>
#include <QString>

class Paths;
class Scene;
class ProjectInfo;

class PCBSoldermaskToolpathBuilder
{
public:
    PCBSoldermaskToolpathBuilder() = delete;

    static bool hasEnabledProcesses(const ProjectInfo& project);
    // The first failing process's text and side; `side` starts Unassigned.
    static bool validate(Scene* scene, const ProjectInfo& project, QString* error,
                         PCBExecutionSide* side);
    // The same without looking at the scene: only the tools are checked.
    static bool validateConfiguration(Scene* scene, const ProjectInfo& project, QString* error,
                                      PCBExecutionSide* side);
    // The caller owns the operations; empty on failure, nothing left over.
    // `counter` advances by one per operation; `sides` (may be null) hears
    // each operation's side.
    static QList<Paths*> createPaths(Scene* scene, const ProjectInfo& project, int& counter,
                                     QHash<const Paths*, PCBExecutionSide>* sides, QString* error);
};
