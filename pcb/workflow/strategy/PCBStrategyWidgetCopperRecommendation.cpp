// The copper tools of a side page recommended behind a progress dialog
// once the board outline is confirmed. The analysis is synchronous and
// processes events in its progress reports, so anything may change the
// project meanwhile: the result is written only when the copper process is
// still the one the analysis started from.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBToolRecommendationService.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "project/ProjectInfo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QPointer>
#include <QProgressDialog>

void PCBStrategyWidget::setProgressDialogMaker(ProgressDialogMaker maker)
{
    progressDialogMaker = std::move(maker);
}

void PCBStrategyWidget::recommendCopperToolsWithProgress()
{
    if (!isVisible() || drillPage || refreshing || copperRecommendationRunning)
        return;
    const PCBExecutionSide side = pageSide;
    {
        const ProjectInfo& project = record.info();
        const PCBLayerStrategyInfo* copper =
            findLayerStrategy(project.SchemeInfoPCB, side, PCBLayerType::Copper);
        if (!copper || project.SchemeInfoPCB.bReadOnly || !copper->machiningEnabled ||
            copper->sourceIds.isEmpty() || !copperToolIdList(*copper).isEmpty() ||
            !isOutlineConfirmed(boardScene(), project))
            return;
    }
    const PCBLayerStrategyInfo snapshot =
        *findLayerStrategy(record.info().SchemeInfoPCB, side, PCBLayerType::Copper);

    // Lets the page paint its new cards before the analysis holds the
    // thread, without a refresh slipping in.
    copperRecommendationRunning = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    window()->repaint();
    copperRecommendationRunning = false;

    QWidget* owner = window();
    // Guarded: a window closed while events are processed takes its
    // children with it.
    QPointer<QProgressDialog> dialog = progressDialogMaker ? progressDialogMaker(owner) : nullptr;
    if (!dialog)
        dialog = new QProgressDialog(owner);
    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setCancelButton(nullptr);
    dialog->setWindowTitle(QCoreApplication::translate("PCBStrategyWidget", "Analyzing..."));
    dialog->setLabelText(
        QCoreApplication::translate("PCBStrategyWidget", "Analyzing available tools..."));
    dialog->setMinimumWidth(420);
    dialog->setMinimumDuration(0);
    dialog->setRange(0, 100);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setValue(0);

    const bool savedRunning = copperRecommendationRunning;
    copperRecommendationRunning = true;
    const auto report = [dialog](int percent) {
        if (!dialog || dialog->value() >= percent)
            return;
        dialog->setValue(percent);
        dialog->show();
        dialog->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    report(0);
    const PCBCopperToolRecommendation result = PCBToolRecommendationService::recommendCopperTools(
        boardScene(), record.info(), side, report);

    ProjectInfo& project = record.info();
    PCBLayerStrategyInfo* copper =
        findLayerStrategy(project.SchemeInfoPCB, side, PCBLayerType::Copper);
    const bool accepted =
        result.ok && !result.toolIds.isEmpty() && isVisible() && pageSide == side && copper &&
        !project.SchemeInfoPCB.bReadOnly && copper->strategyId == snapshot.strategyId &&
        copper->machiningEnabled && copper->sourceIds == snapshot.sourceIds &&
        copper->parameters == snapshot.parameters && copperToolIdList(*copper).isEmpty() &&
        isOutlineConfirmed(boardScene(), project);
    if (accepted) {
        copper->parameters.insert(QStringLiteral("copperToolIds"),
                                  QJsonArray::fromStringList(result.toolIds));
        copper->parameters.insert(QStringLiteral("copperSecondToolVisible"),
                                  result.toolIds.size() >= 2);
        copper->toolId = result.toolIds.first();
        record.markChanged();
        copperRecommendationRunning = savedRunning;
        refreshFromProject();
        emit sigStrategyChanged();
    } else {
        copperRecommendationRunning = savedRunning;
    }
    report(100);
    if (dialog) {
        dialog->close();
        delete dialog.data();
    }
}
