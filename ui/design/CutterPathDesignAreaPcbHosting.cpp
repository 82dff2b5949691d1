// Hosting the PCB wizard, done by the page's PcbWorkflowHost.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/PcbWorkflowHost.h"

void CutterPathDesignArea::openMoveDialogForPcbStep(int target)
{
    m_pPcbHost->openMoveDialogForStep(target);
}
