/*
 * Asks the placement check how far a pin reaches and puts its answer into a translated warning,
 * passing an empty answer on as no warning.
 */
#include "pcb/workflow/alignment/PCBRegistrationPinsOverBoard.h"

#include "pcb/services/toolpath/PCBBoardPlacementChecks.h"

#include <QCoreApplication>

QString registrationPinsOverBoardText(const ProjectInfo& project, Scene* scene)
{
    const QString reach = PCBBoardPlacement::pinOverBoardText(project, scene);
    if (reach.isEmpty())
        return {};
    return QCoreApplication::translate("PCBAlignmentWidget",
                                       "A dowel pin lies inside the board area or too close to "
                                       "it. %1")
        .arg(reach);
}
