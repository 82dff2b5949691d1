/*
 * Watches mouse presses and keys for the Design page and decides which dialogs, modes and choosing
 * sessions they end. A press first goes through the choosing guard, which may swallow it or finish
 * the session, and then through the outside-click rules, which may close dialogs and leave the
 * transform modes. Keys take a shorter path, for Escape and the main-file shortcuts. Apart from a
 * swallowed press the event goes on to its target, so the clicked control still works. Widgets are
 * recognised by walking up their parents, since a press often lands on an inner child.
 */
#include "ui/design/DesignEventFilter.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "ui/design/ChoosingState.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignTransforms.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/objects/SelectObjectPopupBase.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/view3d/MainWidget.h"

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

// Matches object names, on the widget or on a parent. Renaming one of these controls in the form
// breaks the match without a compile error, and a click on it would then close the move dialog.
bool isBoardAlignmentControl(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        for (const char* name : kBoardAlignmentControls)
            if (w->objectName() == QLatin1String(name))
                return true;
    return false;
}

} // namespace

// Null on either side gives false, so callers can pass optional pointers unchecked. isAncestorOf
// does not count the widget itself, hence the extra comparison, and it stops at window borders: a
// child in a separate popup window is not in the page.
bool DesignEventFilter::inPage(const QWidget* widget, const QWidget* ancestor)
{
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

void DesignEventFilter::closeAllSubDialogs(bool keepObjectDlg)
{
    // Hidden dialogs are skipped so that their close handling does not run for a dialog that was
    // not open.
    const auto closeVisible = [](FloatingObjectDialog* dialog) {
        if (dialog && dialog->isVisible())
            dialog->sltCloseWindow();
    };
    closeVisible(m_in.dialogs.create);
    closeVisible(m_in.dialogs.trace);
    if (!keepObjectDlg)
        closeVisible(m_in.dialogs.object);
    closeVisible(m_in.dialogs.move);
    closeVisible(m_in.dialogs.rotate);
    closeVisible(m_in.dialogs.scale);
    closeVisible(m_in.dialogs.array);
    closeVisible(m_in.dialogs.mirror);
}

void DesignEventFilter::hideAllWidgets(bool keepObjectDlg)
{
    closeAllSubDialogs(keepObjectDlg);
    m_in.transforms.leaveModes();
    if (m_in.view)
        m_in.view->setCursor(Qt::ArrowCursor);
}

// The click must be allowed first, by the session's flag or by the scheme page, and then hit
// either the visible object dialog or the menu's object button. The scheme callback must be set,
// because calling an empty std::function throws.
bool DesignEventFilter::isObjectListPickClick(const QWidget* widget) const
{
    if (!m_in.choosing.objectListPickAllowed && !m_in.schemePageAllowsObjectList())
        return false;
    if (m_in.dialogs.object && m_in.dialogs.object->isVisible() &&
        inPage(widget, m_in.dialogs.object))
        return true;
    return m_in.menu && inPage(widget, m_in.menu->objectButton());
}

bool DesignEventFilter::isClickOnChooseObjWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const ChooseObjBtnWgt*>(w) ||
            qobject_cast<const SelectObjectPopupBase*>(w))
            return true;
    return false;
}

// Accepts Ctrl+N and Ctrl+O without Shift, and Ctrl+S with or without it. Alt rules all of them
// out: Ctrl+Alt+S gives false.
bool DesignEventFilter::isMainFileShortcut(const QKeyEvent* event)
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

void DesignEventFilter::chooseGuard(QWidget* target, bool& consumed)
{
    consumed = false;
    if (!m_in.choosing.button)
        return;
    const bool dialogOpen = m_in.choosing.button->isDialogOpen();
    const bool cardOpen = m_in.choosing.button->isSelectObjectCardOpen();
    // An open dialog counts as a running session even when the choosing flag is off. An open card
    // alone does not, it merely widens the test further down.
    if (!target || !(m_in.choosing.choosing || dialogOpen))
        return;
    const bool inView = inPage(target, m_in.view);
    const bool inContext = m_in.choosing.button->isClickInsideChooseContext(target);
    const bool inList = inPage(target, m_in.form->PathListWidget);
    const bool objectPick = isObjectListPickClick(target);
    // The press is kept from the left menu so the session goes on undisturbed. The object button
    // is the exception when picking from the list is allowed.
    if (inPage(target, m_in.menu) && !objectPick) {
        consumed = true;
        return;
    }
    bool scan = false;
    // With a dialog or card open, a press outside the view, the object list and the choosing
    // context qualifies. Otherwise it has to be in the operation list and not on the choosing
    // button itself.
    if (dialogOpen || cardOpen)
        scan = !inView && !objectPick && !inContext;
    else
        scan = !inPage(target, m_in.choosing.button) && inList && !inView && !objectPick;
    if (!scan)
        return;
    // A press on a label or an empty area has no input among its parents and leaves the session
    // running. On a spin box the session ends, but the press is not consumed and still reaches the
    // box.
    for (const QWidget* w = target; w; w = w->parentWidget())
        if (isChoosingInput(w)) {
            m_in.forceFinishChooseSession();
            return;
        }
}

void DesignEventFilter::filterMousePress(const QPoint& globalPos)
{
    const QPoint inLeftArea = m_in.form->widget3->mapFromGlobal(globalPos);
    // Tested by position and not by widget, so a press within this rectangle closes nothing
    // whatever lies on top of it.
    if (m_in.form->widget3->rect().contains(inLeftArea))
        return;
    QWidget* target = QApplication::widgetAt(globalPos);
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (project.emSchemeType == SchemeType::PCB && isBoardAlignmentControl(target))
        return;
    if (m_in.pcb && m_in.pcb->isCenterAlignmentActive() &&
        (inPage(target, m_in.view) || inPage(target, m_in.dialogs.move)))
        return;
    if (!target) {
        hideAllWidgets(false);
        return;
    }
    if (isObjectListPickClick(target))
        return;
    // The object dialog stays open when the click was on a choosing widget or its popup, while the
    // other dialogs close.
    hideAllWidgets(isClickOnChooseObjWidget(target));
}

bool DesignEventFilter::filter(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint globalPos = static_cast<QMouseEvent*>(event)->globalPos();
        bool consumed = false;
        chooseGuard(QApplication::widgetAt(globalPos), consumed);
        if (consumed)
            return true;
        // The widget under the pointer is looked up again in there, because finishing a session in
        // the guard may have changed what is shown.
        filterMousePress(globalPos);
        break;
    }
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape is also the shortcut of the left-mode cancel action, which
        // takes the key press for itself: its shortcut override is the one
        // event of that key the filter is sure to see.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            hideAllWidgets(false);
        // Qt sends the shortcut override before it runs the shortcut, so the session is finished
        // before the file action starts. The same key may come again as a key press, so what is
        // done here must bear being repeated.
        if (isMainFileShortcut(key) && m_in.choosing.button &&
            (m_in.choosing.choosing || m_in.choosing.button->isDialogOpen()))
            m_in.forceFinishChooseSession();
        break;
    }
    default:
        break;
    }
    return false;
}
