/*
 * Shows a number in a label and swaps in a line edit while it is being changed. During an edit the
 * label still holds the old number and the line edit the new text, which is how a cancelled or
 * empty entry gets its number back. The edit button, a double click and triggerEdit lead to
 * switchToEditMode; Return, a loss of focus or the button end in onEditingFinished, which goes
 * back through switchToDisplayMode and then emits valueChanged. The flag editing selects the mode,
 * and leaving masks the focus loss that the switch back causes itself.
 */
#include "ui/operations/export/ToolNumberEditWidget.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegExpValidator>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

namespace {
const char* const kEditIcon = ":/images/Basic/btnEdit.svg";
const char* const kConfirmIcon = ":/images/ControlImage/Control_confirm.svg";
} // namespace

ToolNumberEditWidget::ToolNumberEditWidget(QWidget* parent) : QWidget(parent)
{
    // The owner tints the cell through a style sheet on this class; the
    // program's style sheet draws the parts (one sheet for every cell keeps
    // a table of hundreds of cells quick to build).
    setAttribute(Qt::WA_StyledBackground, true);

    label = new QLabel(this);
    label->setObjectName("ToolNumberEditWidget_label");
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(label, 1);
}

// The line edit and the button are made when first needed: a table holds
// hundreds of cells, and few of them are ever edited or hovered.
void ToolNumberEditWidget::ensureLineEdit()
{
    if (lineEdit)
        return;
    lineEdit = new QLineEdit(this);
    lineEdit->setObjectName("ToolNumberEditWidget_lineEdit");
    lineEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lineEdit->setFrame(false);
    // Typing "7" or "42" is accepted, a third digit is refused. The validator does not act on
    // setText, so a larger number given to setValue is shown and kept.
    lineEdit->setValidator(new QRegExpValidator(QRegExp("[0-9]{1,2}"), lineEdit));
    lineEdit->setText(label->text());
    lineEdit->hide();
    lineEdit->installEventFilter(this);
    // The cast holds because the constructor installs a QHBoxLayout.
    static_cast<QHBoxLayout*>(layout())->addWidget(lineEdit, 1);
}

void ToolNumberEditWidget::ensureEditButton()
{
    if (editBtn)
        return;
    // Placed by hand over the right edge, outside the layout.
    editBtn = new QToolButton(this);
    editBtn->setObjectName("ToolNumberEditWidget_editBtn");
    editBtn->setIcon(QIcon(kEditIcon));
    editBtn->setIconSize(QSize(20, 20));
    editBtn->setFixedSize(20, 20);
    editBtn->setToolTip(tr("Edit"));
    editBtn->setAutoRaise(true);
    // A click on the button must not pull the focus out of the line edit, or the edit could end
    // before the click arrives and the click would open it again.
    editBtn->setFocusPolicy(Qt::NoFocus);
    editBtn->hide();
    connect(editBtn, &QToolButton::clicked, this, &ToolNumberEditWidget::onEditClicked);
    placeEditButton();
}

void ToolNumberEditWidget::placeEditButton()
{
    // In a cell of 100 by 32 the 20 pixel button lands at x = 100 - 20 - 2 = 78 and y = (32 - 20)
    // / 2 = 6.
    if (editBtn)
        editBtn->move(width() - editBtn->width() - 2, (height() - editBtn->height()) / 2);
}

void ToolNumberEditWidget::setValue(int value)
{
    const QString text = QString::number(value);
    label->setText(text);
    if (lineEdit)
        lineEdit->setText(text);
}

// Once the line edit exists it is the source, in display mode too; there both texts agree. During
// an edit this returns the unfinished entry.
int ToolNumberEditWidget::value() const
{
    return (lineEdit ? lineEdit->text() : label->text()).toInt();
}

void ToolNumberEditWidget::setRowContext(int rowIndex, QTableWidget* owner)
{
    row = rowIndex;
    table = owner;
}

void ToolNumberEditWidget::setRowHovered(bool hovered)
{
    if (rowHovered == hovered)
        return;
    rowHovered = hovered;
    updateEditBtnVisible();
}

void ToolNumberEditWidget::switchToEditMode()
{
    ensureLineEdit();
    editing = true;
    label->hide();
    lineEdit->show();
    lineEdit->setFocus(Qt::OtherFocusReason);
    // With the old number selected, the first digit typed replaces it.
    lineEdit->selectAll();
    updateEditBtnVisible();
}

// Ends the edit without emitting anything. The line edit's text becomes the label's, so a caller
// that wants the old number back has to write it into the line edit first.
void ToolNumberEditWidget::switchToDisplayMode()
{
    // Handing the focus to the table takes it from the line edit; that is
    // no second end of the edit.
    leaving = true;
    int scroll = 0;
    if (table && row >= 0) {
        // Making the row current can scroll the table, so the position is remembered here and put
        // back at the end.
        scroll = table->verticalScrollBar()->value();
        table->selectionModel()->setCurrentIndex(table->model()->index(row, 0),
                                                 QItemSelectionModel::NoUpdate);
        table->setFocus(Qt::OtherFocusReason);
    }
    editing = false;
    if (lineEdit) {
        label->setText(lineEdit->text());
        lineEdit->hide();
    }
    label->show();
    if (table)
        table->verticalScrollBar()->setValue(scroll);
    leaving = false;
    updateEditBtnVisible();
}

void ToolNumberEditWidget::updateEditBtnVisible()
{
    const bool shown = editing || mouseOver || rowHovered;
    // A button that was never needed is not created just to be hidden.
    if (!shown && !editBtn)
        return;
    ensureEditButton();
    if (editing) {
        editBtn->setIcon(QIcon(kConfirmIcon));
        editBtn->setToolTip(tr("Confirm"));
    } else {
        editBtn->setIcon(QIcon(kEditIcon));
        editBtn->setToolTip(tr("Edit"));
    }
    editBtn->setVisible(shown);
}

void ToolNumberEditWidget::onEditClicked()
{
    if (editing)
        onEditingFinished();
    else
        switchToEditMode();
}

void ToolNumberEditWidget::onEditingFinished()
{
    // Also stops a second report, since editing is already false once the first one has switched
    // the cell back.
    if (!editing || !lineEdit)
        return;
    if (lineEdit->text().trimmed().isEmpty()) {
        // Nothing entered: the cell keeps its number and reports nothing.
        lineEdit->setText(label->text());
        switchToDisplayMode();
        return;
    }
    // Read before the switch and emitted after it, so receivers find the cell in display mode. An
    // unchanged number is reported as well.
    const int number = value();
    switchToDisplayMode();
    emit valueChanged(number);
}

bool ToolNumberEditWidget::focusGoesToButton() const
{
    QWidget* focused = QApplication::focusWidget();
    if (!editBtn)
        return false;
    if (focused == editBtn || (focused && editBtn->isAncestorOf(focused)))
        return true;
    // The button takes no focus, so the pointer's position tells that a click on it may follow.
    // Until that click the edit stays open.
    return editBtn->isVisible() && editBtn->rect().contains(editBtn->mapFromGlobal(QCursor::pos()));
}

bool ToolNumberEditWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit && editing && !leaving) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Consuming the key keeps it from reaching an enclosing dialog, where Return would
                // press the default button.
                onEditingFinished();
                return true;
            }
            if (key == Qt::Key_Escape) {
                // Restored first because switchToDisplayMode copies this text to the label. Escape
                // is consumed too, as it would otherwise close an enclosing dialog.
                lineEdit->setText(label->text());
                switchToDisplayMode();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            if (!focusGoesToButton()) {
                onEditingFinished();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ToolNumberEditWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (editing) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    switchToEditMode();
}

void ToolNumberEditWidget::enterEvent(QEvent* event)
{
    mouseOver = true;
    updateEditBtnVisible();
    emit mouseEntered();
    QWidget::enterEvent(event);
}

void ToolNumberEditWidget::leaveEvent(QEvent* event)
{
    mouseOver = false;
    updateEditBtnVisible();
    emit mouseLeft();
    QWidget::leaveEvent(event);
}

void ToolNumberEditWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout does not manage the button, so it has to be moved along with each change of size.
    placeEditButton();
}
