// The strategy page's word on a missing board outline: the copper pocket
// clears the board between its outline and the copper, so without an
// outline the copper cannot be machined. The page says so as soon as it
// is shown, not only when Generate fails at the end; the user's tools
// stay chosen meanwhile.
#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBMachiningMeshIds.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidgetUi.h"
#include "project/ProjectInfo.h"

#include <QLabel>

void PCBStrategyWidget::updateOutlineNotice()
{
    const ProjectInfo& project = record.info();
    const PCBLayerStrategyInfo* copper =
        drillPage ? nullptr
                  : findLayerStrategy(project.SchemeInfoPCB, pageSide, PCBLayerType::Copper);
    const bool missing = copper && copper->machiningEnabled &&
                         collectOutlineMeshIds(boardScene(), project, pageSide).isEmpty();
    ui->labelOutlineNotice->setText(
        missing ? QObject::tr("No valid PCB outline is available for the %1 copper pocket. Map an "
                              "Outline file or confirm a manual board outline.")
                      .arg(PCBToolpathBuilderShared::sideName(pageSide))
                : QString());
    ui->labelOutlineNotice->setVisible(missing);
}

void PCBStrategyWidget::setGenerationBlocked(const QString& why)
{
    ui->labelGenerationBlocked->setText(why);
    ui->labelGenerationBlocked->setVisible(!why.isEmpty());
}
