/*
 * Offers two ways of setting a work origin on two stacked pages and reports the choice by signal.
 * On the offset page, picking a reference reads the current machine status, works out how far the
 * present work origin lies from that reference and fills the X and Y boxes, which the user may
 * then edit. The other page collects the two numbers of a probe command. OK looks at the visible
 * page to decide which signal to emit. Reference numbers are shared by the slots, selectedAnchor
 * and the signal: 1 and 2 are the anchors, 3 the current position and 4 the four-axis origin.
 */
#include "ui/jobsetup/OperationDetailsCfgWorkOriginDlg.h"

#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/CommandNumberText.h"
#include "widgets/MenuTitleWdg.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

UnitDoubleSpinBox* originField(QWidget* parent, const char* name, int decimals, bool negative)
{
    auto* field = new UnitDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setFixedSize(96, 32);
    field->setCustomUnit(QString());
    field->setAllowNegative(negative);
    // Signed fields accept -10000 to 10000 and unsigned ones 0 to 10000. The offsets are signed
    // because an origin can lie on either side of its reference; the probe height and tool
    // diameter are not.
    field->setRange(negative ? -10000 : 0, 10000);
    field->setDecimals(decimals);
    return field;
}

QLabel* originLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// A field's text as the number it shows; unreadable text is 0.
double fieldNumber(const UnitDoubleSpinBox* field)
{
    bool ok = false;
    const double value = field->text().trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

OperationDetailsCfgWorkOriginDlg::OperationDetailsCfgWorkOriginDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OperationDetailsCfgWorkOriginDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    setMinimumSize(500, 376);
    setMaximumWidth(500);

    auto* outer = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget_OperationDetailsCfgWorkOriginDlg"));
    outer->addWidget(body);
    auto* v = new QVBoxLayout(body);

    auto* title = new MenuTitleWdg(body);
    title->setObjectName(QStringLiteral("widget_title"));
    title->setFixedHeight(42);
    title->setWindowTitle(tr("Operation details"));
    title->setContentsMargins(16, 12, 16, 0);
    title->setClooseBtnVisible(false);
    v->addWidget(title);

    auto* modes = new QWidget(body);
    modes->setObjectName(QStringLiteral("widget_3"));
    modes->setMinimumHeight(50);
    auto* modesLayout = new QHBoxLayout(modes);
    auto* modeButtons = new QWidget(modes);
    modeButtons->setObjectName(QStringLiteral("widget_BtnContainers"));
    auto* modeRow = new QHBoxLayout(modeButtons);
    pushButton_AutoSetByOffect = new QPushButton(tr("Auto-Set By Offset"), modeButtons);
    pushButton_AutoSetByOffect->setObjectName(QStringLiteral("pushButton_AutoSetByOffect"));
    pushButton_SetByXYZProbe = new QPushButton(tr("Set By XYZ Probe"), modeButtons);
    pushButton_SetByXYZProbe->setObjectName(QStringLiteral("pushButton_SetByXYZProbe"));
    // A QButtonGroup is exclusive by default, so these two checkable buttons act as a pair in
    // which one is down at a time.
    auto* modeGroup = new QButtonGroup(this);
    for (QPushButton* b : {pushButton_AutoSetByOffect, pushButton_SetByXYZProbe}) {
        b->setCheckable(true);
        b->setMinimumSize(210, 32);
        modeGroup->addButton(b);
        modeRow->addWidget(b);
    }
    modesLayout->addWidget(modeButtons);
    v->addWidget(modes);

    stackedWidget = new QStackedWidget(body);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // Created without a parent; the stacked widget takes ownership when the page is added. The
    // order of adding fixes the page numbers, 0 for offsets and 1 for the probe, which the mode
    // slots and the OK handler rely on.
    auto* offsetPage = new QWidget;
    offsetPage->setObjectName(QStringLiteral("page"));
    auto* offsetLayout = new QGridLayout(offsetPage);
    radioButton_Anchor1 = new QRadioButton(tr("Anchor1"), offsetPage);
    radioButton_Anchor1->setObjectName(QStringLiteral("radioButton_Anchor1"));
    radioButton_Anchor2 = new QRadioButton(tr("Anchor2"), offsetPage);
    radioButton_Anchor2->setObjectName(QStringLiteral("radioButton_Anchor2"));
    radioButton_4AxisOrigin = new QRadioButton(tr("4Axis Origin"), offsetPage);
    radioButton_4AxisOrigin->setObjectName(QStringLiteral("radioButton_4AxisOrigin"));
    radioButton_CurrentPos = new QRadioButton(tr("Current Pos"), offsetPage);
    radioButton_CurrentPos->setObjectName(QStringLiteral("radioButton_CurrentPos"));
    offsetLayout->addWidget(radioButton_Anchor1, 0, 0);
    offsetLayout->addWidget(radioButton_Anchor2, 0, 1);
    offsetLayout->addWidget(radioButton_4AxisOrigin, 0, 2);
    offsetLayout->addWidget(radioButton_CurrentPos, 0, 3);
    // Checked before its toggled signal is connected, so no slot runs here. One would write to the
    // offset boxes, which do not exist yet. The choice agrees with selectedAnchor, which starts at
    // 1, but the offsets are not computed until a later toggle or setAnchorState.
    radioButton_Anchor1->setChecked(true);
    doubleSpin_X_Offset = originField(offsetPage, "doubleSpin_X_Offset", 3, true);
    doubleSpin_Y_Offset = originField(offsetPage, "doubleSpin_Y_Offset", 3, true);
    offsetLayout->addWidget(originLabel(offsetPage, "label_OffsetX", tr("X Offset:")), 1, 0);
    offsetLayout->addWidget(doubleSpin_X_Offset, 1, 1);
    offsetLayout->addWidget(originLabel(offsetPage, "label_OffsetY", tr("Y Offset:")), 1, 2);
    offsetLayout->addWidget(doubleSpin_Y_Offset, 1, 3);
    offsetLayout->addWidget(
        originLabel(offsetPage, "label_Prompt",
                    tr("Note: Work origin will be set immediately when clicking OK.")),
        2, 0, 1, 4);
    stackedWidget->addWidget(offsetPage);

    auto* probePage = new QWidget;
    probePage->setObjectName(QStringLiteral("page_2"));
    auto* probeLayout = new QGridLayout(probePage);
    doubleSpin_ProbeHeight = originField(probePage, "doubleSpin_ProbeHeight", 0, false);
    doubleSpin_ProbeHeight->setValue(9);
    doubleSpin_ToolDiameter = originField(probePage, "doubleSpin_ToolDiameter", 3, false);
    doubleSpin_ToolDiameter->setValue(3.175);
    probeLayout->addWidget(originLabel(probePage, "label_ProbeHeight", tr("Probe Height:")), 0, 0);
    probeLayout->addWidget(doubleSpin_ProbeHeight, 0, 1);
    probeLayout->addWidget(originLabel(probePage, "label_ToolDiameter", tr("Tool Diameter:")), 0,
                           2);
    probeLayout->addWidget(doubleSpin_ToolDiameter, 0, 3);
    probeLayout->addWidget(originLabel(probePage, "label_Prompt_2",
                                       tr("Note. Please make sure the probe is stably positioned "
                                          "and the magnethead is \nattached to the tool")),
                           1, 0, 1, 4);
    stackedWidget->addWidget(probePage);
    v->addWidget(stackedWidget, 1);

    auto* buttons = new QWidget(body);
    buttons->setObjectName(QStringLiteral("widget_2"));
    auto* b = new QHBoxLayout(buttons);
    b->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), buttons);
    cancel->setObjectName(QStringLiteral("pushButton_Details_Cancel"));
    auto* ok = new QPushButton(tr("OK"), buttons);
    ok->setObjectName(QStringLiteral("btnTxtMain_Details_OK"));
    for (QPushButton* button : {cancel, ok}) {
        button->setFixedSize(104, 32);
        b->addWidget(button);
    }
    v->addWidget(buttons);

    pushButton_AutoSetByOffect->setChecked(true);
    // setChecked does not emit clicked, so the page is selected explicitly to agree with the
    // button.
    stackedWidget->setCurrentIndex(0);
    // These slots lack the on_ prefix that connection by name looks for, so they are connected by
    // hand. The mode, OK and Cancel buttons are matched by object name in the last call, which
    // therefore must follow their creation.
    connect(radioButton_Anchor1, &QRadioButton::toggled, this,
            &OperationDetailsCfgWorkOriginDlg::onRbAnchor1Toggled);
    connect(radioButton_Anchor2, &QRadioButton::toggled, this,
            &OperationDetailsCfgWorkOriginDlg::onRbAnchor2Toggled);
    connect(radioButton_CurrentPos, &QRadioButton::toggled, this,
            &OperationDetailsCfgWorkOriginDlg::onRbCurrentPosToggled);
    connect(radioButton_4AxisOrigin, &QRadioButton::toggled, this,
            &OperationDetailsCfgWorkOriginDlg::onRb4AxisOriginToggled);
    QMetaObject::connectSlotsByName(this);
}

// Keeps the remembered reference and the displayed offsets in step. Whatever the user typed in the
// two boxes is overwritten.
void OperationDetailsCfgWorkOriginDlg::__showOffsetsFrom(int anchorIndex, double x, double y)
{
    selectedAnchor = anchorIndex;
    doubleSpin_X_Offset->setValue(x);
    doubleSpin_Y_Offset->setValue(y);
}

void OperationDetailsCfgWorkOriginDlg::onRbAnchor1Toggled(bool checked)
{
    // Switching radio buttons emits toggled twice, once for the button going off and once for the
    // one coming on; only the latter may fill the boxes.
    if (!checked)
        return;
    // One local copy of the status serves both axes, so X and Y come from the same reading.
    const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
    // Machine position minus work position is the work origin in machine coordinates. At machine X
    // 150 and work X 30 the origin is at 120; with anchor 1 at 20, the box shows 100.
    const double ox = s.machinePos.x - s.workPos.x;
    const double oy = s.machinePos.y - s.workPos.y;
    __showOffsetsFrom(1, ox - s.config.anchor1X, oy - s.config.anchor1Y);
}

void OperationDetailsCfgWorkOriginDlg::onRbAnchor2Toggled(bool checked)
{
    if (!checked)
        return;
    const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
    const double ox = s.machinePos.x - s.workPos.x;
    const double oy = s.machinePos.y - s.workPos.y;
    // Anchor 2 is stored relative to anchor 1, so both values are subtracted. With the origin at
    // 120, anchor 1 at 20 and an anchor 2 offset of 70, the box shows 30.
    __showOffsetsFrom(2, ox - s.config.anchor1X - s.config.anchor2OffsetX,
                      oy - s.config.anchor1Y - s.config.anchor2OffsetY);
}

void OperationDetailsCfgWorkOriginDlg::onRb4AxisOriginToggled(bool checked)
{
    if (!checked)
        return;
    const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
    const double ox = s.machinePos.x - s.workPos.x;
    const double oy = s.machinePos.y - s.workPos.y;
    // The rotation offset is likewise relative to anchor 1, so the four-axis origin lies at the
    // sum of the two.
    __showOffsetsFrom(4, ox - s.config.anchor1X - s.config.rotationOffsetX,
                      oy - s.config.anchor1Y - s.config.rotationOffsetY);
}

void OperationDetailsCfgWorkOriginDlg::onRbCurrentPosToggled(bool checked)
{
    if (!checked)
        return;
    // The reference is the position itself, so the offsets start at zero and no status is needed.
    __showOffsetsFrom(3, 0, 0);
}

// Enables the references that fit the setup and recomputes the offsets from the current status,
// discarding typed values. With four axes only the four-axis origin can be picked; otherwise the
// other three can, except that models 2 and 3 have anchor 2 disabled.
void OperationDetailsCfgWorkOriginDlg::setAnchorState(const bool& is4Axis)
{
    const int model = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
    const bool singleFence = model == 2 || model == 3;
    radioButton_Anchor1->setEnabled(!is4Axis);
    radioButton_CurrentPos->setEnabled(!is4Axis);
    radioButton_Anchor2->setEnabled(!is4Axis && !singleFence);
    radioButton_4AxisOrigin->setEnabled(is4Axis);
    if (is4Axis) {
        radioButton_4AxisOrigin->setChecked(true);
        // setChecked emits nothing when the button is already checked, so the slot is called
        // directly to refresh the offsets in that case too.
        onRb4AxisOriginToggled(true);
        return;
    }
    // The four-axis choice is no longer available, so selection falls back to anchor 1. Its
    // toggled slot sets selectedAnchor to 1, which the calls below then read.
    if (radioButton_4AxisOrigin->isChecked())
        radioButton_Anchor1->setChecked(true);
    // A false argument makes the slot return at once, so only the remembered anchor is recomputed.
    // This refreshes the offsets even when the checked button has not changed.
    onRbAnchor1Toggled(selectedAnchor == 1);
    onRbAnchor2Toggled(selectedAnchor == 2);
    if (selectedAnchor == 3) {
        doubleSpin_X_Offset->setValue(0);
        doubleSpin_Y_Offset->setValue(0);
    }
}

// Any mode other than 1 selects anchor 2. The offsets are recomputed through the toggled slot, and
// only if the button was not already checked.
void OperationDetailsCfgWorkOriginDlg::setAnchorMode(int mode)
{
    (mode == 1 ? radioButton_Anchor1 : radioButton_Anchor2)->setChecked(true);
}

// Fills the boxes without touching the selected reference. A later reference change or
// setAnchorState overwrites these values, so call this after them.
void OperationDetailsCfgWorkOriginDlg::setInitialXY(double x, double y)
{
    doubleSpin_X_Offset->setValue(x);
    doubleSpin_Y_Offset->setValue(y);
}

void OperationDetailsCfgWorkOriginDlg::on_pushButton_AutoSetByOffect_clicked()
{
    stackedWidget->setCurrentIndex(0);
}

void OperationDetailsCfgWorkOriginDlg::on_pushButton_SetByXYZProbe_clicked()
{
    stackedWidget->setCurrentIndex(1);
}

void OperationDetailsCfgWorkOriginDlg::on_btnTxtMain_Details_OK_clicked()
{
    if (stackedWidget->currentIndex() == 1) {
        // H carries the probe height and D the tool diameter, which start at 9 and 3.175. Both are
        // read from the box text, so unreadable text is sent as 0.
        const std::string command =
            "M495.3 H" + command_number::sixSignificant(fieldNumber(doubleSpin_ProbeHeight)) +
            " D" + command_number::sixSignificant(fieldNumber(doubleSpin_ToolDiameter));
        emit sigXYZProbe(QString::fromStdString(command));
    } else {
        // The number comes from the checked button, with anchor 1 as the fallback. The offsets are
        // taken from the boxes, so the user's edits are what gets reported.
        int index = 1;
        if (radioButton_Anchor1->isChecked())
            index = 1;
        else if (radioButton_Anchor2->isChecked())
            index = 2;
        else if (radioButton_CurrentPos->isChecked())
            index = 3;
        else if (radioButton_4AxisOrigin->isChecked())
            index = 4;
        emit sigAnchorConfigured(index, doubleSpin_X_Offset->getValue(),
                                 doubleSpin_Y_Offset->getValue());
    }
    // close() ends a visible QDialog as rejected even after OK, so callers must act on the signals
    // and not on the dialog's result code.
    close();
}

void OperationDetailsCfgWorkOriginDlg::on_pushButton_Details_Cancel_clicked()
{
    // Neither an origin nor a probe command is reported on this path.
    emit sigCloseMaskLayer();
    close();
}

void OperationDetailsCfgWorkOriginDlg::paintEvent(QPaintEvent*)
{
    DialogDragMove::paintRoundedBody(*this);
}

void OperationDetailsCfgWorkOriginDlg::mousePressEvent(QMouseEvent* event)
{
    // Press, move and release share the state in drag, so each must pass its event on before the
    // base class handles it.
    drag.press(*this, event);
    QDialog::mousePressEvent(event);
}

void OperationDetailsCfgWorkOriginDlg::mouseMoveEvent(QMouseEvent* event)
{
    drag.move(*this, event);
    QDialog::mouseMoveEvent(event);
}

void OperationDetailsCfgWorkOriginDlg::mouseReleaseEvent(QMouseEvent* event)
{
    drag.release(event);
    QDialog::mouseReleaseEvent(event);
}
