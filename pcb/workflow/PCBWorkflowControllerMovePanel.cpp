// The Design page's move dialog on the alignment pages. There the gizmo
// moves the objects directly, so the dialog the page opens is kept hidden
// and remembered until something ends its step: a page change, Escape, the
// page or the stack hidden, another floating panel, centre alignment, the
// end of pin placement, a menu update that does not keep it, or the
// project's close. Also the alignment pages' own requests to move the Top
// objects and to place the pins.
#include "pcb/workflow/PCBWorkflowController.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "project/ProjectInfo.h"
#include "ui/objects/MoveDlg.h"
#include "widgets/BaseRoundedWgt.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QStackedWidget>

void PCBWorkflowController::connectMovePanelHandOffs()
{
    QCoreApplication::instance()->installEventFilter(this);
    if (schemePages)
        connect(schemePages, &QStackedWidget::currentChanged, this,
                &PCBWorkflowController::finishHiddenMovePanel);
    connect(alignment, &PCBAlignmentController::sigCenterAlignmentRequested, this, [this] {
        finishHiddenMovePanel();
        finishTopAlignmentMove();
        emit sigCenterAlignmentRequested();
    });
    connect(alignment, &PCBAlignmentController::sigRegistrationPinPlacementModeChanged, this,
            [this](bool active) {
                if (active)
                    finishTopAlignmentMove();
                emit sigRegistrationPinPlacementModeChanged(active);
            });
    // Connected before the Design page's own handlers: the dialog held for
    // the pins is closed first, however the placement ended.
    connect(this, &PCBWorkflowController::sigRegistrationPinPlacementModeChanged, this,
            [this](bool active) {
                if (!active && hiddenMovePanelForPins)
                    finishHiddenMovePanel();
            });
}

void PCBWorkflowController::bindAlignmentPage(PCBAlignmentWidget* page)
{
    connect(page, &PCBAlignmentWidget::sigTopObjectsMoveRequested, this, [this, page](bool active) {
        if (page->side() != PCBExecutionSide::Top)
            return;
        if (readOnly || projectRecord.info().SchemeInfoPCB.bReadOnly) {
            page->setTopObjectsMoveActive(false);
            return;
        }
        if (active) {
            commitRegistrationPinPlacement();
            alignment->selectGraphics(PCBExecutionSide::Top);
            emit sigTopAlignmentMoveRequested();
            return;
        }
        alignment->refreshAfterTransform();
        if (facade)
            facade->unSelectedMeshes();
        emit sigTopAlignmentMoveModeChanged(false);
        emit sigViewUpdateRequested();
    });
    connect(page, &PCBAlignmentWidget::sigRegistrationPinPlacementRequested, this,
            [this](bool active) {
                if (active)
                    finishTopAlignmentMove();
            });
}

bool PCBWorkflowController::keepsMoveDialogHidden() const
{
    if (!schemePages)
        return false;
    PCBAlignmentWidget* page = alignmentWidgetAt(schemePages->currentIndex());
    if (!page)
        return false;
    return page->side() == PCBExecutionSide::Bottom ||
           (page->side() == PCBExecutionSide::Top && isRegistrationPinPlacementActive());
}

bool PCBWorkflowController::eventFilter(QObject* watched, QEvent* event)
{
    // Only looks: every event goes on to its receiver, except the Show of a
    // move dialog this controller keeps hidden.
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::ShortcutOverride;
    if (type != QEvent::Show && type != QEvent::Hide && !key)
        return QObject::eventFilter(watched, event);
    if (!host || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);

    if (type == QEvent::Show && widget->parentWidget() == host) {
        if (auto* move = qobject_cast<MoveDlg*>(widget)) {
            const ProjectInfo& project = projectRecord.info();
            if (project.emSchemeType == SchemeType::PCB && project.bCurSchemeWidget &&
                schemePages && schemePages->isVisible() && !isCenterAlignmentActive() &&
                keepsMoveDialogHidden()) {
                PCBAlignmentWidget* page = alignmentWidgetAt(schemePages->currentIndex());
                hiddenMovePanel = move;
                hiddenMovePanelForPins =
                    page->side() == PCBExecutionSide::Top && isRegistrationPinPlacementActive();
                move->hide();
                return true;
            }
        } else if (qobject_cast<BaseRoundedWgt*>(widget) && hiddenMovePanel) {
            finishHiddenMovePanel();
        }
        return QObject::eventFilter(watched, event);
    }

    if (!hiddenMovePanel)
        return QObject::eventFilter(watched, event);
    if (key) {
        // The Design page's Escape is a shortcut, which takes the key
        // press; its shortcut override is the event sure to come.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            (widget == host || host->isAncestorOf(widget)))
            finishHiddenMovePanel();
    } else if (type == QEvent::Hide && (widget == host || widget == schemePages)) {
        finishHiddenMovePanel();
    }
    return QObject::eventFilter(watched, event);
}

void PCBWorkflowController::finishHiddenMovePanel()
{
    QPointer<QWidget> panel = hiddenMovePanel;
    const bool forPins = hiddenMovePanelForPins;
    hiddenMovePanel = nullptr;
    hiddenMovePanelForPins = false;
    if (forPins && isRegistrationPinPlacementActive())
        commitRegistrationPinPlacement();
    if (auto* move = qobject_cast<MoveDlg*>(panel.data()))
        move->sltCloseWindow();
}

void PCBWorkflowController::finishTopAlignmentMove()
{
    // The Design page's own Top move (the dialog lent for it) and every Top
    // alignment page's move button end together.
    bool wasActive = topMove;
    topMove = false;
    if (schemePages) {
        for (int index = 0; index < schemePages->count(); ++index) {
            PCBAlignmentWidget* page = alignmentWidgetAt(index);
            if (!page || page->side() != PCBExecutionSide::Top)
                continue;
            wasActive = wasActive || page->isTopObjectsMoveActive();
            page->setTopObjectsMoveActive(false);
        }
    }
    if (!wasActive)
        return;
    refreshAlignmentAfterTransform();
    if (facade)
        facade->unSelectedMeshes();
    emit sigTopAlignmentMoveModeChanged(false);
    emit sigViewUpdateRequested();
}
