// The page's application-wide event filter and the closing of its floating
// dialogs.
#include "ui/design/CutterPathDesignArea.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignTransforms.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/objects/SelectObjectPopupBase.h"
#include "ui/operations/KnifePathControl.h"
#include "workspace/MainWidget.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>

namespace {

// The board alignment controls whose clicks keep the move dialog open.
const char* const kBoardAlignmentControls[] = {
    "btnCenterAlignBottom",
    "btnMoveTopObjects",
    "chkSwitchTopReference",
    "btnPickRegistrationPinPosition",
};

bool isChoosingInput(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
           qobject_cast<const QSlider*>(widget);
}

bool isBoardAlignmentControl(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        for (const char* name : kBoardAlignmentControls)
            if (w->objectName() == QLatin1String(name))
                return true;
    return false;
}

} // namespace

bool CutterPathDesignArea::__inPage(const QWidget* widget, const QWidget* ancestor) const
{
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

void CutterPathDesignArea::__closeAllSubDialogs(bool keepObjectDlg)
{
    const auto closeVisible = [](FloatingObjectDialog* dialog) {
        if (dialog && dialog->isVisible())
            dialog->sltCloseWindow();
    };
    closeVisible(m_pCreateDlg);
    closeVisible(m_pTraceDlg);
    if (!keepObjectDlg)
        closeVisible(m_pObjectDlg);
    closeVisible(m_pMoveDlg);
    closeVisible(m_pRotateDlg);
    closeVisible(m_pSacleDlg);
    closeVisible(m_pArrayDlg);
    closeVisible(m_pMirrorDlg);
}

void CutterPathDesignArea::__hideAllWidgets(bool keepObjectDlg)
{
    __closeAllSubDialogs(keepObjectDlg);
    m_pTransforms->leaveModes();
    if (m_pMainWidget)
        m_pMainWidget->setCursor(Qt::ArrowCursor);
}

bool CutterPathDesignArea::__isObjectListPickClick(const QWidget* widget) const
{
    if (!m_choosing.objectListPickAllowed && !__currentSchemePageAllowsObjectList())
        return false;
    if (m_pObjectDlg && m_pObjectDlg->isVisible() && __inPage(widget, m_pObjectDlg))
        return true;
    return m_pMenuListWidget && __inPage(widget, m_pMenuListWidget->objectButton());
}

bool CutterPathDesignArea::__isClickOnChooseObjWidget(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const ChooseObjBtnWgt*>(w) ||
            qobject_cast<const SelectObjectPopupBase*>(w))
            return true;
    return false;
}

bool CutterPathDesignArea::__isMainFileShortcut(const QKeyEvent* event) const
{
    const Qt::KeyboardModifiers m = event->modifiers();
    if (!m.testFlag(Qt::ControlModifier) || m.testFlag(Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_N:
    case Qt::Key_O:
        return !m.testFlag(Qt::ShiftModifier);
    case Qt::Key_S:
        return true;
    default:
        return false;
    }
}

void CutterPathDesignArea::__chooseGuard(QWidget* target, bool& consumed)
{
    consumed = false;
    if (!m_choosing.button)
        return;
    const bool dialogOpen = m_choosing.button->isDialogOpen();
    const bool cardOpen = m_choosing.button->isSelectObjectCardOpen();
    if (!target || !(m_choosing.choosing || dialogOpen))
        return;
    const bool inView = __inPage(target, m_pMainWidget);
    const bool inContext = m_choosing.button->isClickInsideChooseContext(target);
    const bool inList = __inPage(target, ui->PathListWidget);
    const bool objectPick = __isObjectListPickClick(target);
    if (__inPage(target, m_pMenuListWidget) && !objectPick) {
        consumed = true;
        return;
    }
    bool scan = false;
    if (dialogOpen || cardOpen)
        scan = !inView && !objectPick && !inContext;
    else
        scan = !__inPage(target, m_choosing.button) && inList && !inView && !objectPick;
    if (!scan)
        return;
    for (const QWidget* w = target; w; w = w->parentWidget())
        if (isChoosingInput(w)) {
            __forceFinishChooseObjSession();
            return;
        }
}

void CutterPathDesignArea::__filterMousePress(const QPoint& globalPos)
{
    const QPoint inLeftArea = ui->widget3->mapFromGlobal(globalPos);
    if (ui->widget3->rect().contains(inLeftArea))
        return;
    QWidget* target = QApplication::widgetAt(globalPos);
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (project.emSchemeType == SchemeType::PCB && isBoardAlignmentControl(target))
        return;
    if (m_pPCBWorkflowController && m_pPCBWorkflowController->isCenterAlignmentActive() &&
        (__inPage(target, m_pMainWidget) || __inPage(target, m_pMoveDlg)))
        return;
    if (!target) {
        __hideAllWidgets(false);
        return;
    }
    if (__isObjectListPickClick(target))
        return;
    __hideAllWidgets(__isClickOnChooseObjWidget(target));
}

bool CutterPathDesignArea::eventFilter(QObject* object, QEvent* event)
{
    if (!isVisible() || !ui)
        return QWidget::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint globalPos = static_cast<QMouseEvent*>(event)->globalPos();
        bool consumed = false;
        __chooseGuard(QApplication::widgetAt(globalPos), consumed);
        if (consumed)
            return true;
        __filterMousePress(globalPos);
        break;
    }
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape is also the shortcut of the left-mode cancel action, which
        // takes the key press for itself: its shortcut override is the one
        // event of that key the filter is sure to see.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            __hideAllWidgets(false);
        if (__isMainFileShortcut(key) && m_choosing.button &&
            (m_choosing.choosing || m_choosing.button->isDialogOpen()))
            __forceFinishChooseObjSession();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(object, event);
}
