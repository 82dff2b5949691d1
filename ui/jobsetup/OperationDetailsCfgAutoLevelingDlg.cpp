/*
 * Builds a frameless dialog in code, shows the job's extent per axis and turns the chosen point
 * counts into displayed spacings. setTableValue stores the extent that later step calculations
 * read, so a count changed before that call is applied to a zero span. The point boxes reach their
 * slots by object name, and those slots, setTableValue and updateStep all end in showStep. OK
 * reports the two counts and the clearance height in one signal, read from the boxes at that
 * moment; the spacings are never sent.
 */
#include "ui/jobsetup/OperationDetailsCfgAutoLevelingDlg.h"

#include "widgets/CusComboBox.h"
#include "widgets/MenuTitleWdg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* levelingLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The list needs at least two entries, because the second one becomes the initial choice: both
// lists used in this dialog start at "5".
CusComboBox* levelingCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new CusComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumSize(71, 32);
    combo->addItems(items);
    combo->setCurrentIndex(1);
    return combo;
}

// A count the box cannot show as a positive number gives no spacing.
int comboCount(const QString& text)
{
    bool ok = false;
    // The whole text has to be a number: "5" gives 5, while "5 mm" or an empty box fails the
    // conversion and gives 0 through the check below.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

OperationDetailsCfgAutoLevelingDlg::OperationDetailsCfgAutoLevelingDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OperationDetailsCfgAutoLevelingDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    // Without a system frame there is no title bar to drag, so the mouse handlers at the end move
    // the window instead.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Qt leaves the window background transparent, so the visible body is what paintEvent draws.
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(500, 412);

    auto* outer = new QVBoxLayout(this);
    auto* title = new MenuTitleWdg(this);
    title->setObjectName(QStringLiteral("widget_title"));
    title->setFixedHeight(48);
    title->setWindowTitle(tr("Auto Leveling Config"));
    title->setContentsMargins(16, 12, 16, 0);
    title->setClooseBtnVisible(false);
    outer->addWidget(title);

    auto* heightRow = new QWidget(this);
    heightRow->setObjectName(QStringLiteral("widget_5"));
    heightRow->setMinimumHeight(32);
    heightRow->setMaximumHeight(34);
    auto* h = new QHBoxLayout(heightRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(levelingLabel(heightRow, "label_ClearanceHeight", tr("Clearance Height:")));
    comboBox_ClearanceHeight =
        levelingCombo(heightRow, "comboBox_ClearanceHeight", {"2", "5", "15", "30"});
    h->addWidget(comboBox_ClearanceHeight);
    outer->addWidget(heightRow);
    auto* rule = new QLabel(this);
    rule->setObjectName(QStringLiteral("label_line"));
    rule->setFixedHeight(1);
    outer->addWidget(rule);

    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("widget_4"));
    table->setMaximumHeight(364);
    auto* grid = new QGridLayout(table);
    grid->addWidget(levelingLabel(table, "label_AutoLeveling_Min", tr("Min")), 0, 1);
    grid->addWidget(levelingLabel(table, "label_AutoLeveling_Max", tr("Max")), 0, 2);
    grid->addWidget(levelingLabel(table, "label_label_AutoLeveling_Step", tr("Step")), 0, 3);
    grid->addWidget(levelingLabel(table, "label_label_AutoLeveling_Points", tr("Points")), 0, 4);
    const QStringList points = {"3", "5", "9", "15"};
    // Row 0 holds the headings and column 0 the axis markers, so row 1 is X and row 2 is Y. Each
    // pass also stores its widgets in the members for that axis, which the step and extent methods
    // use without a null check.
    for (int row = 1; row <= 2; ++row) {
        const bool x = row == 1;
        auto* axis = levelingLabel(table, x ? "label_AutoLevelingX" : "label_AutoLevelingY", {});
        axis->setFixedSize(24, 24);
        grid->addWidget(axis, row, 0);
        QLabel* min = levelingLabel(
            table, x ? "label_AutoLeveling_MinX" : "label_AutoLeveling_MinY", QStringLiteral("0"));
        QLabel* max = levelingLabel(
            table, x ? "label_AutoLeveling_MaxX" : "label_AutoLeveling_MaxY", QStringLiteral("0"));
        QLabel* step =
            levelingLabel(table, x ? "label_AutoLeveling_StepX" : "label_AutoLeveling_StepY",
                          QStringLiteral("0"));
        CusComboBox* count =
            levelingCombo(table, x ? "comboBox_Ponints_X" : "comboBox_Ponints_Y", points);
        count->setFixedSize(71, 32);
        grid->addWidget(min, row, 1);
        grid->addWidget(max, row, 2);
        grid->addWidget(step, row, 3);
        grid->addWidget(count, row, 4);
        (x ? label_AutoLeveling_MinX : label_AutoLeveling_MinY) = min;
        (x ? label_AutoLeveling_MaxX : label_AutoLeveling_MaxY) = max;
        (x ? label_AutoLeveling_StepX : label_AutoLeveling_StepY) = step;
        (x ? comboBox_Ponints_X : comboBox_Ponints_Y) = count;
    }
    outer->addWidget(table, 1);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("widget_2"));
    buttons->setFixedHeight(72);
    auto* b = new QHBoxLayout(buttons);
    b->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), buttons);
    cancel->setObjectName(QStringLiteral("pushButton_AutoLeveling_Cancel"));
    auto* ok = new QPushButton(tr("OK"), buttons);
    ok->setObjectName(QStringLiteral("btnTxtMain_AutoLeveling_OK"));
    for (QPushButton* button : {cancel, ok}) {
        button->setFixedSize(104, 32);
        b->addWidget(button);
    }
    outer->addWidget(buttons);
    // This has to come after the widgets are built: it searches the existing children and matches
    // object names to slots of the form on_name_signal. Renaming a box or button without its slot
    // drops the connection, with no compile error. The initial selections were made earlier, so
    // they do not run the step slots.
    QMetaObject::connectSlotsByName(this);
}

// A span of 100 with 5 points shows "20.00". A count of zero or below shows a plain "0", which
// also keeps zero out of the division.
void OperationDetailsCfgAutoLevelingDlg::showStep(QLabel* label, double span, int points)
{
    // Shown for the user only: the span over the number of points.
    label->setText(points > 0 ? QString::number(span / points, 'f', 2) : QStringLiteral("0"));
}

void OperationDetailsCfgAutoLevelingDlg::setTableValue(double x0, double y0, double x1, double y1)
{
    // The members are set first because both spans below are computed from them, and later count
    // changes reuse them. X from 10 to 70 with 5 points gives a step of 12.00.
    minX = x0;
    minY = y0;
    maxX = x1;
    maxY = y1;
    label_AutoLeveling_MinX->setText(QString::number(minX, 'f', 2));
    label_AutoLeveling_MinY->setText(QString::number(minY, 'f', 2));
    label_AutoLeveling_MaxX->setText(QString::number(maxX, 'f', 2));
    label_AutoLeveling_MaxY->setText(QString::number(maxY, 'f', 2));
    showStep(label_AutoLeveling_StepX, maxX - minX, comboCount(comboBox_Ponints_X->currentText()));
    showStep(label_AutoLeveling_StepY, maxY - minY, comboCount(comboBox_Ponints_Y->currentText()));
}

// Changes the label only. The point box keeps its selection, so OK still sends the box's count,
// and the next box change or setTableValue replaces the step shown here.
void OperationDetailsCfgAutoLevelingDlg::updateStep(int axis, int points)
{
    if (axis == 1)
        showStep(label_AutoLeveling_StepX, maxX - minX, points);
    else
        showStep(label_AutoLeveling_StepY, maxY - minY, points);
}

void OperationDetailsCfgAutoLevelingDlg::on_comboBox_Ponints_X_currentIndexChanged(
    const QString& arg1)
{
    showStep(label_AutoLeveling_StepX, maxX - minX, comboCount(arg1));
}

void OperationDetailsCfgAutoLevelingDlg::on_comboBox_Ponints_Y_currentIndexChanged(
    const QString& arg1)
{
    showStep(label_AutoLeveling_StepY, maxY - minY, comboCount(arg1));
}

void OperationDetailsCfgAutoLevelingDlg::on_btnTxtMain_AutoLeveling_OK_clicked()
{
    // The height passes through the same whole-number conversion as the counts, so an unreadable
    // entry is sent as 0. Directly connected receivers run before accept() closes the dialog.
    emit sigUpdateLevelingConfig(comboCount(comboBox_Ponints_X->currentText()),
                                 comboCount(comboBox_Ponints_Y->currentText()),
                                 comboCount(comboBox_ClearanceHeight->currentText()));
    accept();
}

void OperationDetailsCfgAutoLevelingDlg::on_pushButton_AutoLeveling_Cancel_clicked()
{
    // No configuration is sent on this path. Closing a visible QDialog ends it as rejected,
    // whereas OK ends it as accepted.
    emit sigCloseMaskLayer();
    close();
}

void OperationDetailsCfgAutoLevelingDlg::paintEvent(QPaintEvent*)
{
    DialogDragMove::paintRoundedBody(*this);
}

void OperationDetailsCfgAutoLevelingDlg::mousePressEvent(QMouseEvent* event)
{
    // The drag member carries the state from press through move to release, so all three handlers
    // must forward to it. The base class still gets the event afterwards.
    drag.press(*this, event);
    QDialog::mousePressEvent(event);
}

void OperationDetailsCfgAutoLevelingDlg::mouseMoveEvent(QMouseEvent* event)
{
    drag.move(*this, event);
    QDialog::mouseMoveEvent(event);
}

void OperationDetailsCfgAutoLevelingDlg::mouseReleaseEvent(QMouseEvent* event)
{
    drag.release(event);
    QDialog::mouseReleaseEvent(event);
}
