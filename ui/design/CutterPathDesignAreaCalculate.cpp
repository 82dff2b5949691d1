// Computing an operation's toolpath, done by an OperationCalculation.
#include "ui/design/CutterPathDesignArea.h"

#include "project/ProjectManager.h"
#include "ui/design/OperationCalculation.h"
#include "ui/design/StaleCardWatch.h"
#include "workspace/Interaction.h"
#include "workspace/StaleCards.h"

int CutterPathDesignArea::__calculateApplyPath(Paths* path, QStringList* refusals)
{
    const int result = OperationCalculation(this, m_pInteraction, refusals).calculate(path);
    // What the toolpath stands on as it was made (after what the run itself
    // moved): a later change of it makes the toolpath stale.
    if (Scene* scene = m_pInteraction && path ? m_pInteraction->getScene() : nullptr)
        StaleCards::record(*scene, ProjectManager::getInstance().getProjectInfo(), *path);
    // What the run moved (a fit question's Apply takes the drawing's whole
    // layer onto the stock) no longer holds for the other cards made on it.
    m_pStaleCards->check();
    return result;
}
