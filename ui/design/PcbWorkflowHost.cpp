/*
 * Ties the wizard controller's signals to the page's view, menu, object list and move dialog. The
 * alignment steps share the one move dialog: openMoveDialogForStep opens it through the menu's
 * move button and marks it with the step's number. The signal that ends a step closes the dialog
 * only while it still bears that step's number. The page's pointers are looked up when a signal
 * arrives, not when it is connected, so a dialog made later is found.
 */
#include "ui/design/PcbWorkflowHost.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignTransforms.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/view3d/MainWidget.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVariant>

namespace {

// Name of a dynamic property on the move dialog. Where it was not set it reads as an invalid
// QVariant, whose toInt() is 0, and so matches no step.
constexpr const char* kMoveTarget = "pcbAlignmentMoveTarget";
constexpr int kPinsStep = 1;
constexpr int kTopMoveStep = 2;
constexpr int kCentreStep = 3;

} // namespace

// The page is the context of the connections, so they end with it. The lambdas hold this host by
// pointer, so it must live as long as they can still be called. A second call would connect
// everything twice.
void PcbWorkflowHost::connectController()
{
    PCBWorkflowController* controller = m_in.pcb;
    QObject::connect(controller, &PCBWorkflowController::sigViewUpdateRequested, m_in.page, [this] {
        if (m_in.view)
            m_in.view->update();
    });
    QObject::connect(controller, &PCBWorkflowController::sigDerivedLayersChanged, m_in.page,
                     [this] {
                         if (!m_in.objectDlg)
                             return;
                         // Keeps the dialog's own signals quiet while its items are refreshed. The
                         // earlier state is put back instead of plain false, so a block set by a
                         // caller stays in force.
                         const bool wasBlocked = m_in.objectDlg->blockSignals(true);
                         m_in.objectDlg->updateCurrentItems();
                         m_in.objectDlg->blockSignals(wasBlocked);
                     });
    QObject::connect(
        m_in.form->stackedWidget, &QStackedWidget::currentChanged, m_in.page, [this](int index) {
            if (!m_in.pcb)
                return;
            // Only page 0 of the outer stack holds the scheme pages. On another page, such as the
            // operation list, -1 is passed to say that no scheme page is shown.
            const int pageIndex = index == 0 ? m_in.form->stackedWidgetScheme->currentIndex() : -1;
            m_in.pcb->updateMenuState(m_in.menu, m_in.form->actionMove, pageIndex);
        });
    const auto followBoardData = [this] {
        m_in.boardDataChanged(m_in.form->stackedWidgetScheme->currentIndex());
    };
    QObject::connect(controller, &PCBWorkflowController::sigPCBDataChanged, m_in.page,
                     followBoardData);
    QObject::connect(controller, &PCBWorkflowController::sigMappingValidityChanged, m_in.page,
                     followBoardData);
    QObject::connect(controller, &PCBWorkflowController::sigCenterAlignmentRequested, m_in.page,
                     [this] { openMoveDialogForStep(kCentreStep); });
    QObject::connect(controller, &PCBWorkflowController::sigCenterAlignmentStateChanged, m_in.page,
                     [this](bool active, PCBExecutionSide side, bool) {
                         // Leaves alone a dialog the user opened or one lent to another step: only
                         // the number of this step lets the handler go on.
                         if (!m_in.moveDlg ||
                             m_in.moveDlg->property(kMoveTarget).toInt() != kCentreStep)
                             return;
                         if (!active) {
                             // The mark is cleared before the close, so code run by the closing no
                             // longer sees the dialog as this step's, and a repeated end signal
                             // does nothing.
                             m_in.moveDlg->setProperty(kMoveTarget, 0);
                             m_in.moveDlg->sltCloseWindow();
                         } else if (side == PCBExecutionSide::Top) {
                             m_in.moveDlg->sltUpdateMoveDlgInfo(1);
                         }
                     });
    QObject::connect(controller, &PCBWorkflowController::sigTopAlignmentMoveRequested, m_in.page,
                     [this] { openMoveDialogForStep(kTopMoveStep); });
    QObject::connect(controller, &PCBWorkflowController::sigTopAlignmentMoveModeChanged, m_in.page,
                     [this](bool active) {
                         // Only the end of the mode is handled here; the opening comes from
                         // sigTopAlignmentMoveRequested above.
                         if (active || !m_in.moveDlg ||
                             m_in.moveDlg->property(kMoveTarget).toInt() != kTopMoveStep)
                             return;
                         m_in.moveDlg->setProperty(kMoveTarget, 0);
                         m_in.moveDlg->sltCloseWindow();
                     });
    QObject::connect(controller, &PCBWorkflowController::sigRegistrationPinPlacementModeChanged,
                     m_in.page, [this](bool active) {
                         // For the pins one signal both opens and closes the dialog, without a
                         // separate request signal as the other two steps have.
                         if (active) {
                             openMoveDialogForStep(kPinsStep);
                             return;
                         }
                         if (!m_in.moveDlg ||
                             m_in.moveDlg->property(kMoveTarget).toInt() != kPinsStep)
                             return;
                         m_in.moveDlg->setProperty(kMoveTarget, 0);
                         m_in.moveDlg->sltCloseWindow();
                     });
}

void PcbWorkflowHost::openMoveDialogForStep(int target)
{
    if (!m_in.menu || !m_in.pcb)
        return;
    // The menu may be disabled as a whole, so it is enabled first; updateMenuState then sets it
    // for the current scheme page. The deferred part below checks whether the move button ended up
    // enabled.
    m_in.menu->setEnabled(true);
    m_in.pcb->updateMenuState(m_in.menu, m_in.form->actionMove,
                              m_in.form->stackedWidgetScheme->currentIndex());
    auto* moveButton = m_in.menu->findChild<QAbstractButton*>(QStringLiteral("MenuBtn_Move"));
    if (!moveButton)
        return;
    m_in.menu->sltCloseMenuCheckable(QStringLiteral("MoveDlg"));
    // Dropped with the button if it goes first.
    QTimer::singleShot(0, moveButton, [this, moveButton, target] {
        // The timer fires only when control is back in the event loop. Centre alignment may have
        // ended by then, and the dialog must not open for a step that is over.
        if (target == kCentreStep && !(m_in.pcb && m_in.pcb->isCenterAlignmentActive()))
            return;
        // click() does nothing on a disabled button. Without this return a dialog that is already
        // visible would still be marked for the step.
        if (!moveButton->isEnabled())
            return;
        moveButton->click();
        if (m_in.moveDlg && m_in.moveDlg->isVisible())
            m_in.moveDlg->setProperty(kMoveTarget, target);
        if (target != kCentreStep)
            return;
        // Invoked only while the mode is off. The direct connection makes the slot finish before
        // the pick side is set below.
        if (!m_in.transforms.modes().centerToCenter && m_in.moveDlg)
            QMetaObject::invokeMethod(m_in.moveDlg, "on_btnAlignCenter_clicked",
                                      Qt::DirectConnection);
        // Picking begins with the bottom side; the state handler in connectController updates the
        // dialog when the side becomes Top.
        if (m_in.pcb)
            m_in.pcb->setCenterAlignmentPickSide(PCBExecutionSide::Bottom);
    });
}
