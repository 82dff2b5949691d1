/*
 * Lays out a card's title row and turns its clicks into signals, leaving the collapsing, renaming
 * and deleting themselves to whoever listens. The arrow check box holds the collapsed state, and
 * its toggle also marks the header and its parent for the style sheet. A rename runs from the
 * rename button to the end of editing, with `renaming` and `titleBeforeEdit` carrying its state
 * between the two slots.
 */
#include "ui/schemes/cards/PathControlHeaderWgt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVariant>

namespace {

// The 24-pixel buttons plus the row's 7-pixel margins above and below: 24 + 7 + 7 = 38.
constexpr int headerHeight = 38;

QPushButton* iconButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(24, 24);
    return button;
}

// Qt does not reapply style sheet rules when a dynamic property changes, so the widget is
// unpolished and polished again to make selectors on `collapsed` take effect.
void setCollapsedProperty(QWidget* widget, bool collapsed)
{
    widget->setProperty("collapsed", collapsed);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

PathControlHeaderWgt::PathControlHeaderWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("widget_knifePathContr"));
    resize(282, headerHeight);
    setFixedHeight(headerHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(7, 7, 7, 7);
    row->setSpacing(0);

    checkBoxArrow = new QCheckBox(this);
    checkBoxArrow->setObjectName(QStringLiteral("checkBox_Arrow"));
    checkBoxArrow->setFixedSize(24, 24);
    titleEdit = new QLineEdit(this);
    titleEdit->setObjectName(QStringLiteral("lineEdt_knifeWorkTitle"));
    titleEdit->setMinimumHeight(25);
    titleEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chkIsShowKnife = new QCheckBox(this);
    chkIsShowKnife->setObjectName(QStringLiteral("chkIsShowKnife"));
    chkIsShowKnife->setFixedSize(24, 24);
    // Checked before the slots are connected, so no sigVisibilityChanged goes out during
    // construction.
    chkIsShowKnife->setChecked(true);
    chkIsShowKnife->setLayoutDirection(Qt::RightToLeft);
    btnImgRenamePath = iconButton(this, "btnImgRenamePath");
    btnImgShowDetail = iconButton(this, "btnImgShowDetail");
    btnImgDelPath = iconButton(this, "btnImgDelPath");
    btnImgDelPath->setToolTip(tr("Delete"));
    row->addWidget(checkBoxArrow);
    row->addWidget(titleEdit, 1);
    row->addWidget(chkIsShowKnife);
    row->addWidget(btnImgRenamePath);
    row->addWidget(btnImgShowDetail);
    row->addWidget(btnImgDelPath);
    // Connects the on_<object name>_<signal> slots by the names given above. The children must
    // exist and be named by now, and changing a name without its slot drops the connection.
    QMetaObject::connectSlotsByName(this);

    setAttribute(Qt::WA_StyledBackground, true);
    setTitleEditable(false);
    // Outside a rename the mouse passes through the title to the header beneath it.
    titleEdit->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    chkIsShowKnife->hide();
    btnImgRenamePath->hide();
    btnImgShowDetail->hide();
    setProperty("collapsed", false);
}

void PathControlHeaderWgt::setTitle(const QString& title)
{
    titleEdit->setText(title);
    titleBeforeEdit = title;
}

QString PathControlHeaderWgt::getTitle() const
{
    return titleEdit->text();
}

// Delete follows the same switch. Until the first call it is the only one of the three not hidden.
void PathControlHeaderWgt::setEditEnabled(bool enabled)
{
    btnImgRenamePath->setVisible(enabled);
    btnImgShowDetail->setVisible(enabled);
    btnImgDelPath->setVisible(enabled);
}

// Signals are blocked so that setting the state from code is not reported as a user's change.
void PathControlHeaderWgt::setVisibilityChecked(bool checked)
{
    const QSignalBlocker quiet(chkIsShowKnife);
    chkIsShowKnife->setChecked(checked);
}

bool PathControlHeaderWgt::isVisibilityChecked() const
{
    return chkIsShowKnife->isChecked();
}

// Goes through the check box, so its toggled slot does the styling and signalling. Setting the
// state it already has does nothing.
void PathControlHeaderWgt::setCollapsed(bool collapsed)
{
    checkBoxArrow->setChecked(collapsed);
}

void PathControlHeaderWgt::on_checkBox_Arrow_toggled(bool checked)
{
    setCollapsedProperty(this, checked);
    if (QWidget* card = parentWidget())
        setCollapsedProperty(card, checked);
    emit sigCollapsedToggled(checked);
}

void PathControlHeaderWgt::on_chkIsShowKnife_stateChanged(int state)
{
    emit sigVisibilityChanged(state == Qt::Checked);
}

void PathControlHeaderWgt::on_btnImgRenamePath_clicked()
{
    renaming = true;
    titleEdit->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Keeps the whole title, prefix included, for an edit that ends empty. "[3]Pocket" is offered
    // as "Pocket"; a title without a bracket is offered whole.
    titleBeforeEdit = titleEdit->text();
    // Titles may carry a bracketed prefix that is not the user's to edit.
    const int bracket = titleBeforeEdit.indexOf(QLatin1Char(']'));
    if (bracket >= 0)
        titleEdit->setText(titleBeforeEdit.mid(bracket + 1));
    setTitleEditable(true);
}

void PathControlHeaderWgt::on_lineEdt_knifeWorkTitle_editingFinished()
{
    // Editing can finish twice, on Enter and again when focus leaves, so only the first one during
    // a rename counts.
    if (!renaming)
        return;
    renaming = false;
    titleEdit->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setTitleEditable(false);
    if (titleEdit->text().isEmpty()) {
        titleEdit->setText(titleBeforeEdit);
        return;
    }
    // Carries the edited text alone, without the prefix that was cut off when the rename began.
    emit sigRenameFinished(titleEdit->text());
}

void PathControlHeaderWgt::on_btnImgShowDetail_clicked()
{
    emit sigShowDetailClicked();
}

void PathControlHeaderWgt::on_btnImgDelPath_clicked()
{
    emit sigDeleteClicked();
}

void PathControlHeaderWgt::setTitleEditable(bool editable)
{
    titleEdit->setReadOnly(!editable);
    titleEdit->setFrame(editable);
    if (editable) {
        titleEdit->setStyleSheet(
            QStringLiteral("QLineEdit { background-color: white; border: 1px solid gray; }"));
        // Focus lets typing start at once, and losing it later is one of the ways the edit ends.
        titleEdit->setFocus(Qt::OtherFocusReason);
        titleEdit->selectAll();
    } else {
        titleEdit->setStyleSheet(
            QStringLiteral("QLineEdit { background-color: transparent; border: none; }"));
    }
}
