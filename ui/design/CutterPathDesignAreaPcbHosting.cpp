// Hosting the PCB wizard: its controller's signals, and the move dialog
// lent to the wizard's alignment steps, which remembers the step it was
// opened for ("pcbAlignmentMoveTarget": 0 none, 1 registration pins, 2 the
// top-side move, 3 centre to centre).
#include "ui/design/CutterPathDesignArea.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignTransforms.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ObjectDialogs.h"
#include "workspace/MainWidget.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVariant>

namespace {

constexpr const char* kMoveTarget = "pcbAlignmentMoveTarget";
constexpr int kPinsStep = 1;
constexpr int kTopMoveStep = 2;
constexpr int kCentreStep = 3;

} // namespace

void CutterPathDesignArea::__connectPCBWorkflow()
{
    PCBWorkflowController* controller = m_pPCBWorkflowController;
    connect(controller, &PCBWorkflowController::sigViewUpdateRequested, this, [this] {
        if (m_pMainWidget)
            m_pMainWidget->update();
    });
    connect(controller, &PCBWorkflowController::sigDerivedLayersChanged, this, [this] {
        if (!m_pObjectDlg)
            return;
        const bool wasBlocked = m_pObjectDlg->blockSignals(true);
        m_pObjectDlg->updateCurrentItems();
        m_pObjectDlg->blockSignals(wasBlocked);
    });
    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this, [this](int index) {
        if (!m_pPCBWorkflowController)
            return;
        const int pageIndex = index == 0 ? ui->stackedWidgetScheme->currentIndex() : -1;
        m_pPCBWorkflowController->updateMenuState(m_pMenuListWidget, ui->actionMove, pageIndex);
    });
    const auto rerunSchemePageChange = [this] {
        on_stackedWidgetScheme_currentChanged(ui->stackedWidgetScheme->currentIndex());
    };
    connect(controller, &PCBWorkflowController::sigPCBDataChanged, this, rerunSchemePageChange);
    connect(controller, &PCBWorkflowController::sigMappingValidityChanged, this,
            rerunSchemePageChange);
    connect(controller, &PCBWorkflowController::sigCenterAlignmentRequested, this,
            [this] { openMoveDialogForPcbStep(kCentreStep); });
    connect(controller, &PCBWorkflowController::sigCenterAlignmentStateChanged, this,
            [this](bool active, PCBExecutionSide side, bool) {
                if (!m_pMoveDlg || m_pMoveDlg->property(kMoveTarget).toInt() != kCentreStep)
                    return;
                if (!active) {
                    m_pMoveDlg->setProperty(kMoveTarget, 0);
                    m_pMoveDlg->sltCloseWindow();
                } else if (side == PCBExecutionSide::Top) {
                    m_pMoveDlg->sltUpdateMoveDlgInfo(1);
                }
            });
    connect(controller, &PCBWorkflowController::sigTopAlignmentMoveRequested, this,
            [this] { openMoveDialogForPcbStep(kTopMoveStep); });
    connect(controller, &PCBWorkflowController::sigTopAlignmentMoveModeChanged, this,
            [this](bool active) {
                if (active || !m_pMoveDlg ||
                    m_pMoveDlg->property(kMoveTarget).toInt() != kTopMoveStep)
                    return;
                m_pMoveDlg->setProperty(kMoveTarget, 0);
                m_pMoveDlg->sltCloseWindow();
            });
    connect(controller, &PCBWorkflowController::sigRegistrationPinPlacementModeChanged, this,
            [this](bool active) {
                if (active) {
                    openMoveDialogForPcbStep(kPinsStep);
                    return;
                }
                if (!m_pMoveDlg || m_pMoveDlg->property(kMoveTarget).toInt() != kPinsStep)
                    return;
                m_pMoveDlg->setProperty(kMoveTarget, 0);
                m_pMoveDlg->sltCloseWindow();
            });
}

void CutterPathDesignArea::openMoveDialogForPcbStep(int target)
{
    if (!m_pMenuListWidget || !m_pPCBWorkflowController)
        return;
    m_pMenuListWidget->setEnabled(true);
    m_pPCBWorkflowController->updateMenuState(m_pMenuListWidget, ui->actionMove,
                                              ui->stackedWidgetScheme->currentIndex());
    auto* moveButton =
        m_pMenuListWidget->findChild<QAbstractButton*>(QStringLiteral("MenuBtn_Move"));
    if (!moveButton)
        return;
    m_pMenuListWidget->sltCloseMenuCheckable(QStringLiteral("MoveDlg"));
    // Dropped with the button if it goes first.
    QTimer::singleShot(0, moveButton, [this, moveButton, target] {
        if (target == kCentreStep &&
            !(m_pPCBWorkflowController && m_pPCBWorkflowController->isCenterAlignmentActive()))
            return;
        if (!moveButton->isEnabled())
            return;
        moveButton->click();
        if (m_pMoveDlg && m_pMoveDlg->isVisible())
            m_pMoveDlg->setProperty(kMoveTarget, target);
        if (target != kCentreStep)
            return;
        if (!m_pTransforms->modes().centerToCenter && m_pMoveDlg)
            QMetaObject::invokeMethod(m_pMoveDlg, "on_btnAlignCenter_clicked",
                                      Qt::DirectConnection);
        if (m_pPCBWorkflowController)
            m_pPCBWorkflowController->setCenterAlignmentPickSide(PCBExecutionSide::Bottom);
    });
}
