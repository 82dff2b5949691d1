#pragma once
// What the single-pass PCB builders (solder mask, silkscreen laser) share:
// the check of each enabled process of the builder's kind in turn, the
// first that fails naming its side, and the making of one operation per
// enabled process. `Detail` is the builder's rule class, with
// `enabledStrategies`, `validateStrategy` and `createPath`.

#include "model/Paths.h"
#include "pcb/model/PCBEnums.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

#include <QHash>
#include <QList>
#include <QString>

class Scene;

// None failing clears the error.
template <typename Detail>
bool validateEnabledPcbProcesses(Scene* scene, const ProjectInfo& project, QString* error,
                                 PCBExecutionSide* side, bool withGeometry)
{
    if (side)
        *side = PCBExecutionSide::Unassigned;
    for (const auto* process : Detail::enabledStrategies(project.SchemeInfoPCB)) {
        if (!Detail::validateStrategy(scene, project, *process, error, withGeometry)) {
            if (side)
                *side = process->executionSide;
            return false;
        }
    }
    PCBToolpathBuilderShared::setError(error, QString());
    return true;
}

// The caller owns the operations; empty on failure, nothing left over:
// `counter` back where it was and no entry left in `sides` (may be null),
// which hears each operation's side.
template <typename Detail>
QList<Paths*> createEnabledPcbPaths(Scene* scene, const ProjectInfo& project, int& counter,
                                    QHash<const Paths*, PCBExecutionSide>* sides, QString* error)
{
    if (!validateEnabledPcbProcesses<Detail>(scene, project, error, nullptr, true))
        return {};
    const int first = counter;
    QList<Paths*> made;
    QList<const Paths*> recorded;
    for (const auto* process : Detail::enabledStrategies(project.SchemeInfoPCB)) {
        Paths* path = Detail::createPath(scene, project, *process, error);
        if (!path) {
            // The caller's hash keeps no entry for an operation that is gone.
            if (sides)
                for (const Paths* gone : recorded)
                    sides->remove(gone);
            qDeleteAll(made);
            counter = first;
            return {};
        }
        made.append(path);
        if (sides) {
            sides->insert(path, process->executionSide);
            recorded.append(path);
        }
        ++counter;
    }
    PCBToolpathBuilderShared::setError(error, QString());
    return made;
}
