#pragma once
// Turns the mechanical processes of a PCB project into operations: each
// enabled hole-and-slot group of an enabled Drill process becomes a
// drilling operation, a hole pocket or both, its dowel-pin holes a
// drilling operation of their own, and the board outline one outline cut
// per side (from the Bottom on a two-sided board), with holding tabs when
// the project keeps them. Reads the project, the scene and the cutter
// library and changes none of them. Static functions; main thread only.

#include "pcb/model/PCBEnums.h"

#include <QHash>
#include <QList>
#include <QString>

class Paths;
class Scene;
struct ProjectInfo;

class PCBMechanicalToolpathBuilder
{
public:
    PCBMechanicalToolpathBuilder() = delete;

    // An enabled Drill or Outline process, or an enabled manual outline to
    // machine.
    static bool hasEnabledProcesses(const ProjectInfo& project);
    // The checks with the scene's geometry; on failure `side` and `layer`
    // (either may be null) name the process at fault (Drill or Outline).
    static bool validate(Scene* scene, const ProjectInfo& project, QString* error,
                         PCBExecutionSide* side, PCBLayerType* layer);
    // The same checks without looking at the geometry.
    static bool validateConfiguration(Scene* scene, const ProjectInfo& project, QString* error,
                                      PCBExecutionSide* side, PCBLayerType* layer);
    // The operations, owned by the caller; each advances `counter` and is
    // recorded with its side in `sides` (may be null). Empty on failure,
    // with nothing left behind.
    static QList<Paths*> createPaths(Scene* scene, const ProjectInfo& project, int& counter,
                                     QHash<const Paths*, PCBExecutionSide>* sides, QString* error);
};
