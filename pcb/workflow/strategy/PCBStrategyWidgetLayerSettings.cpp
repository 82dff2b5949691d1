// The page's setters through which the cards write into the project, and
// the summary of the side's processes.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidgetUi.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

PCBExecutionSide outlineMachiningSide(PCBBoardMode mode)
{
    switch (mode) {
    case PCBBoardMode::SingleTop:
        return PCBExecutionSide::Top;
    case PCBBoardMode::SingleBottom:
    case PCBBoardMode::DoubleSided:
        return PCBExecutionSide::Bottom;
    default:
        return PCBExecutionSide::Unassigned;
    }
}

} // namespace

void PCBStrategyWidget::setLayerEnabled(PCBLayerType type, bool enabled)
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    // Edits of a read-only part would look applied and vanish on save.
    if (pcb.bReadOnly)
        return;
    PCBLayerStrategyInfo* strategy = findLayerStrategy(pcb, pageSide, type);
    if (strategy && type == PCBLayerType::Outline && strategy->sourceIds.isEmpty())
        strategy = nullptr;
    if (!strategy) {
        if (type != PCBLayerType::Outline ||
            !PCBOutlineSelectionService::setMachiningEnabled(
                project, PCBOutlineSelectionService::sourceSide(pcb), enabled))
            return;
    } else {
        if (strategy->machiningEnabled == enabled)
            return;
        strategy->machiningEnabled = enabled;
        for (PCBSourceRecord& source : pcb.sources)
            if (strategy->sourceIds.contains(source.sourceId) &&
                (type != PCBLayerType::Soldermask || source.layerType == PCBLayerType::Soldermask))
                source.machiningEnabled = enabled;
        if (type == PCBLayerType::Drill)
            for (PCBDrillGroupInfo& group : pcb.drillGroups)
                if (group.executionSide == pageSide)
                    group.machiningEnabled = enabled;
    }
    projects.setIsProjectChanged(true);
    updateSummary();
    emit sigStrategyChanged();
}

void PCBStrategyWidget::updateSummary()
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    int processes = 0;
    int enabled = 0;
    for (const PCBLayerStrategyInfo& strategy : pcb.layerStrategies)
        if (strategy.executionSide == pageSide && !strategy.sourceIds.isEmpty()) {
            ++processes;
            enabled += strategy.machiningEnabled;
        }
    if (outlineMachiningSide(pcb.boardMode) == pageSide) {
        const PCBOutlineViewState view = PCBOutlineSelectionService::viewState(
            project, PCBOutlineSelectionService::sourceSide(pcb));
        if (view.configurable && !view.mappedOutlineAvailable) {
            ++processes;
            enabled += view.ready && view.machiningEnabled;
        }
    }
    ui->labelSummary->setText(
        QCoreApplication::translate("PCBStrategyWidget", "%1 processes  \u00b7  %2 enabled")
            .arg(processes)
            .arg(enabled));
}
