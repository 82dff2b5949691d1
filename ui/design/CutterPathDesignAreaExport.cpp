// Export and send, done by the page's JobExport.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/JobExport.h"

void CutterPathDesignArea::setJobClock(JobClock clock)
{
    m_pJobExport->setClock(std::move(clock));
}
void CutterPathDesignArea::sltExportToolPaths(QList<Paths*> paths)
{
    m_pJobExport->exportPaths(paths);
}
void CutterPathDesignArea::sltSendToMachine(QList<Paths*> paths)
{
    m_pJobExport->sendToMachine(paths);
}
