/*
 * Swaps a label and a line editor to rename in place. A press on the label may arm a timer whose
 * timeout calls startEditing(), which also installs an application-wide event filter. Enter, loss
 * of focus and a press outside all end in __finishEditing(), which restores the label, removes the
 * filter and emits the signals. Mouse events are passed on as ignored, so that an enclosing list
 * still handles selection and dragging.
 */
#include "widgets/SimpleRenameEdit.h"
#include "widgets/TooltipLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Tests the widget itself and then its parents; null, as for a point outside the application,
// gives false.
bool isInsideMenu(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QMenu*>(w))
            return true;
    }
    return false;
}

QListWidget* enclosingList(QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* list = qobject_cast<QListWidget*>(w))
            return list;
    }
    return nullptr;
}

} // namespace

SimpleRenameEdit::SimpleRenameEdit(const QString& name, QWidget* parent) : QWidget(parent)
{
    __initUi();
    setText(name);
}

SimpleRenameEdit::~SimpleRenameEdit()
{
    __setFilterInstalled(false);
    // The base destructor hides a window that is being closed, and the
    // editor, still alive then, reports its loss of focus: that must not
    // reach this half-destroyed field.
    disconnect(m_editor, nullptr, this, nullptr);
}

void SimpleRenameEdit::__initUi()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label = new TooltipLabel(this);
    m_label->setStyleSheet("QLabel { padding: 2px; }");
    layout->addWidget(m_label);
    m_editor = new QLineEdit(this);
    m_editor->setStyleSheet("QLineEdit { border: 1px solid #4F94F8; }");
    m_editor->hide();
    layout->addWidget(m_editor);

    // The hidden editor may keep the focus after an edit (nothing else in
    // the window takes it) and report a later loss of focus: only an edit
    // in progress is finished.
    connect(m_editor, &QLineEdit::editingFinished, this, [this]() {
        // An open popup, such as the editor's context menu, must not end the edit.
        if (m_editing && !QApplication::activePopupWidget())
            __finishEditing();
    });
    m_renameTimer = new QTimer(this);
    m_renameTimer->setSingleShot(true);
    connect(m_renameTimer, &QTimer::timeout, this, &SimpleRenameEdit::onRenameTimerTimeout);
    m_lastPress = m_clock->now();
}

void SimpleRenameEdit::setClickClock(std::shared_ptr<Clock> clock)
{
    m_clock = clock ? std::move(clock) : Clock::steady();
    // Readings of two clocks cannot be compared, so the gap starts anew from this one.
    m_lastPress = m_clock->now();
}

void SimpleRenameEdit::setText(const QString& name)
{
    m_name = name;
    m_label->setText(name);
    m_editor->setText(name);
}

QString SimpleRenameEdit::text() const
{
    return m_name;
}

void SimpleRenameEdit::startEditing()
{
    // Kept for the final signal and as the fallback when the editor is left empty.
    m_oldName = m_name;
    m_editing = true;
    m_label->hide();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
    __setFilterInstalled(true);
}

void SimpleRenameEdit::onRenameTimerTimeout()
{
    startEditing();
}

void SimpleRenameEdit::__setFilterInstalled(bool installed)
{
    // Repeated calls do nothing, so the filter is installed at most once. qApp is null once the
    // application object is gone.
    if (installed == m_filterInstalled || !qApp)
        return;
    if (installed)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    m_filterInstalled = installed;
}

bool SimpleRenameEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_editor->isVisible()) {
        // The press may be meant for any widget, so positions are compared in global coordinates.
        // The event is passed on in each case and still reaches its target.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        QWidget* popup = QApplication::activePopupWidget();
        if (popup && popup->rect().contains(popup->mapFromGlobal(global)))
            return QWidget::eventFilter(watched, event);
        if (isInsideMenu(QApplication::widgetAt(global)))
            return QWidget::eventFilter(watched, event);
        if (!m_editor->rect().contains(m_editor->mapFromGlobal(global)))
            __finishEditing();
    }
    return QWidget::eventFilter(watched, event);
}

void SimpleRenameEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const qint64 now = m_clock->now();
        const qint64 sincePrevious = now - m_lastPress;
        m_lastPress = now;
        // Presses at 1000 and 1200 are 200 apart, so the second counts as part of a double click
        // and stops the timer; one at 1700 would go on to the check below. Quick presses also
        // update m_lastPress, so a third is measured from the second.
        if (sincePrevious < 300) {
            m_renameTimer->stop();
            event->ignore();
            return;
        }
        bool arm = false;
        if (QListWidget* list = enclosingList(this)) {
            // itemAt() expects viewport coordinates. This widget gets the press before the list
            // does, so isSelected() still tells the state before this click: the first click on a
            // row only selects it, a later one arms the timer.
            QListWidgetItem* item =
                list->itemAt(list->viewport()->mapFromGlobal(event->globalPos()));
            arm = item && item->isSelected() && list->selectedItems().size() == 1;
        }
        if (arm)
            m_renameTimer->start(500);
        else
            m_renameTimer->stop();
    }
    QWidget::mousePressEvent(event);
    // Ignoring the event passes it on to the parent, which lets the list select the row.
    event->ignore();
}

void SimpleRenameEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_renameTimer->stop();
    QWidget::mouseDoubleClickEvent(event);
    event->ignore();
}

void SimpleRenameEdit::mouseMoveEvent(QMouseEvent* event)
{
    // A drag that starts on the name must not turn into an edit.
    m_renameTimer->stop();
    QWidget::mouseMoveEvent(event);
    event->ignore();
}

void SimpleRenameEdit::__finishEditing()
{
    // Cleared first, so that a late editingFinished from the editor cannot enter here again.
    m_editing = false;
    QString newName = m_editor->text().trimmed();
    if (newName.isEmpty())
        newName = m_oldName;
    // Hiding the focused editor makes it lose focus and report the end of editing; with its
    // signals blocked that report goes nowhere.
    const bool blocked = m_editor->blockSignals(true);
    m_name = newName;
    m_label->setText(newName);
    m_editor->setText(newName);
    m_editor->hide();
    m_label->show();
    __setFilterInstalled(false);
    m_editor->blockSignals(blocked);
    // Emitted last, when the widget is back in its label state. Changing "a" to " b " sends
    // textChanged("b") and editingFinished("a", "b"); leaving only spaces sends just
    // editingFinished("a", "a").
    if (newName != m_oldName)
        emit textChanged(newName);
    emit editingFinished(m_oldName, newName);
}
