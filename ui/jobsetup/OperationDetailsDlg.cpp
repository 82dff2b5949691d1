/*
 * Runs the operation-details dialog: it derives the work origin from the machine status, shows it
 * on the map, and turns the user's choices into one OperationRunConfig. setIs4axis stores the axis
 * mode, and setUI then rebuilds the map, recomputes the origin, replays the stored probe and
 * levelling settings and sets the controls for the requested mode. The configuration dialogs
 * report back through signals into the same slots that setUI calls directly. In Run mode the Run
 * button first leads to the assist switch page and emits the configuration only from there; the
 * other modes emit it from the first page.
 */
#include "ui/jobsetup/OperationDetailsDlg.h"

#include "machine/protocol/CNCStateManager.h"
#include "project/ProjectManager.h"
#include "ui/jobsetup/AssistSwitchSet.h"
#include "ui/jobsetup/MachineLayout.h"
#include "ui/jobsetup/MapPatternWidget.h"
#include "ui/jobsetup/OperationDetailsCfgAutoLevelingDlg.h"
#include "ui/jobsetup/OperationDetailsCfgWorkOriginDlg.h"
#include "ui/jobsetup/OperationDetailsCfgZProbeDlg.h"
#include "ui/jobsetup/OperationDetailsDlgForm.h"
#include "ui/jobsetup/ToolpathExtent.h"
#include "widgets/MyMessageBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

namespace {

// Compares the whole name, including case, so a longer name that merely starts with one of these
// does not match.
bool isSingleFenceModelText(const std::string& model)
{
    return model == "OV1" || model == "OV1Pro";
}

// The map's area: from the nearer of anchor 1 and the machine zero to the
// farther of the second fence's far corner and the work size.
void detailsMapArea(const MachineConfig& c, QPointF& nearCorner, QPointF& farCorner)
{
    const QPointF anchor2(c.anchor1X + c.anchor2OffsetX, c.anchor1Y + c.anchor2OffsetY);
    // Takes the larger value on each axis separately. With anchor 1 at x 0, an offset of 150 and a
    // width of 10, the fence ends at 160; a work size of 300 then wins.
    farCorner = QPointF(std::max(anchor2.x() + c.anchorWidth, c.worksizeX),
                        std::max(anchor2.y() + c.anchorLength, c.worksizeY));
    // Keeps the machine zero inside the area: anchor 1 at x = -5 gives -5, at x = 10 it gives 0.
    nearCorner = QPointF(std::min(c.anchor1X, 0.0), std::min(c.anchor1Y, 0.0));
}

} // namespace

// The order matters: setupUi creates the check boxes that the switch set takes, and
// connectSlotsByName can only find children that already exist and have names.
OperationDetailsDlg::OperationDetailsDlg(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<OperationDetailsDlgForm>())
{
    setObjectName(QStringLiteral("OperationDetailsDlg"));
    ui->setupUi(this);
    switches = std::make_unique<AssistSwitchSet>(
        AssistSwitchSet::Boxes{ui->chkSwitch_AutoVacuum, ui->chkSwitch_AutoBlow,
                               ui->chkSwitch_AutoBedClean, ui->chkSwitch_AutoExtOut,
                               ui->chkSwitch_AutoStaticElecRemoval, ui->chkSwitch_AutoDelayRecord});
    __InitUi();
    QMetaObject::connectSlotsByName(this);
}

// The three dialogs have no parent, so Qt does not delete them along with this one. The destructor
// is defined here because the unique_ptr members need the complete types, which the header only
// declares.
OperationDetailsDlg::~OperationDetailsDlg()
{
    delete workOriginDlg;
    delete zProbeDlg;
    delete levelingDlg;
}

void OperationDetailsDlg::setClock(std::shared_ptr<TimerClock> clock)
{
    switches->setClock(std::move(clock));
}

void OperationDetailsDlg::__InitUi()
{
    // The configuration dialogs are windows of their own, opened modally.
    workOriginDlg = new OperationDetailsCfgWorkOriginDlg(nullptr);
    connect(workOriginDlg, &OperationDetailsCfgWorkOriginDlg::sigAnchorConfigured, this,
            &OperationDetailsDlg::onAnchorConfigured, Qt::UniqueConnection);
    // Joins signal to signal: a probe command from the work origin dialog leaves through
    // sigExecCommand without a slot in between.
    connect(workOriginDlg, &OperationDetailsCfgWorkOriginDlg::sigXYZProbe, this,
            &OperationDetailsDlg::sigExecCommand, Qt::UniqueConnection);
    zProbeDlg = new OperationDetailsCfgZProbeDlg(nullptr);
    connect(zProbeDlg, &OperationDetailsCfgZProbeDlg::sigZProbeConfigured, this,
            &OperationDetailsDlg::onZProbeAnchorConfigured, Qt::UniqueConnection);
    // Its result signal is connected in setRenderingType, on the flat-bed branch.
    levelingDlg = new OperationDetailsCfgAutoLevelingDlg(nullptr);

    mapWidget = new MapPatternWidget(this);
    mapWidget->setObjectName(QStringLiteral("mapPatternWidget"));
    // toggled fires only when the state changes, and setUI blocks it while choosing a mode, so
    // setUI also hands the final state to the map itself.
    connect(ui->checkBox_ZProbe, &QCheckBox::toggled, mapWidget,
            &MapPatternWidget::setShowRedPoint);
    // The grid the machine will probe shows while levelling is chosen.
    connect(ui->checkBox_level, &QCheckBox::toggled, mapWidget,
            &MapPatternWidget::setLevelGridVisible);
    ui->widgetTitle->hide();
    registerOperationRunConfig();
}

// Call this before setUI, which reads the stored flag. The map is redrawn at once, but the work
// origin is recomputed only by the next setUI.
void OperationDetailsDlg::setIs4axis(bool fourAxis)
{
    is4Axis = fourAxis;
    setRenderingType(fourAxis);
}

// Derives the probe position from the machine configuration alone, so user offsets play no part.
// With anchor 1 at (0,0), a rotation offset of (20,5), an anchor width of 15 and the flag bit
// clear, the point is (0+20+15-3, 0+5+15) = (32,20); with the bit set, x is 28.
QPointF OperationDetailsDlg::__fixedZProbePoint() const
{
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    const MachineConfig& c = status.config;
    // The probe sits further in on the models with the long rotary head.
    const double inset = (status.info.modelFlags & 1) ? 7.0 : 3.0;
    return QPointF(c.anchor1X + c.rotationOffsetX + c.anchorWidth - inset,
                   c.anchor1Y + c.rotationOffsetY + c.anchorWidth);
}

// Runs on each setRenderingType pass. The unique connection keeps later passes from adding a
// second link, which would call the slot twice for one change.
void OperationDetailsDlg::bindGreenBoxCheckbox()
{
    connect(ui->checkBox_scanMargin, &QCheckBox::stateChanged, this,
            &OperationDetailsDlg::onScanMarginStateChanged, Qt::UniqueConnection);
}

// Rebuilds the map for a flat bed or a rotary setup from a fresh status and the loaded toolpath.
void OperationDetailsDlg::setRenderingType(const bool& fourAxis)
{
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    const MachineConfig& c = status.config;
    mapWidget->setGeometry(ui->label_2->geometry());
    mapWidget->show();
    QPointF nearCorner;
    QPointF farCorner;
    detailsMapArea(c, nearCorner, farCorner);
    const ToolpathExtent e = loadedToolpathExtent();

    if (!fourAxis) {
        mapWidget->setMachineSize(farCorner.x() - nearCorner.x(), farCorner.y() - nearCorner.y(),
                                  nearCorner);
        mapWidget->setAnchorsSize(c.anchorWidth, c.anchorLength);
        const QPointF anchor1(c.anchor1X, c.anchor1Y);
        mapWidget->setAnchor1Machine(anchor1);
        mapWidget->setAnchor2Machine(anchor1 + QPointF(c.anchor2OffsetX, c.anchor2OffsetY));
        // On the flat bed the toolpath extent is relative to the blue point, so the outline is
        // shifted by it: xmin -5 with the blue point at x 20 gives 15.
        const QPointF blue = mapWidget->bluePointMachine();
        outlineMin[0] = float(e.xmin + blue.x());
        outlineMin[1] = float(e.ymin + blue.y());
        outlineMax[0] = float(e.xmax + blue.x());
        outlineMax[1] = float(e.ymax + blue.y());
        mapWidget->set4AxisMode(false);
        mapWidget->setGCodeBoundingBox(outlineMin[0], outlineMin[1], outlineMax[0], outlineMax[1]);
        mapWidget->computeGreenBoundaryOnce();
        bindGreenBoxCheckbox();
        // This branch runs again on each flat redraw, so the connection must be unique here too.
        connect(levelingDlg, &OperationDetailsCfgAutoLevelingDlg::sigUpdateLevelingConfig, this,
                &OperationDetailsDlg::onLevelingConfigured, Qt::UniqueConnection);
    } else {
        mapWidget->set4AxisMode(true);
        mapWidget->setMachineSize(farCorner.x() - nearCorner.x(), farCorner.y() - nearCorner.y(),
                                  nearCorner);
        mapWidget->update4AxisStaticLayout(c);
        // In rotary mode the outline keeps the toolpath's own coordinates, without a shift by the
        // blue point.
        outlineMin[0] = float(e.xmin);
        outlineMin[1] = float(e.ymin);
        outlineMax[0] = float(e.xmax);
        outlineMax[1] = float(e.ymax);
        mapWidget->setGCodeBoundingBox(outlineMin[0], outlineMin[1], outlineMax[0], outlineMax[1]);
        bindGreenBoxCheckbox();
        // Levelling and probe configuration do not apply to the rotary setup. The flat branch does
        // not enable these controls again; __applyCallType does so for the modes that use them.
        ui->checkBox_level->setEnabled(false);
        ui->btnBrdrConfigAutoZProbe->setEnabled(false);
        ui->btnBrdrConfigAutoLeveling->setEnabled(false);
        mapWidget->setAnchor1Machine(QPointF(0, 0));
        mapWidget->setAnchor2Machine(QPointF(150, 80));
        // The red point marks the fixed probe position and the blue point sits 10 further along X:
        // a probe at (32,20) puts blue at (42,20).
        const QPointF probe = __fixedZProbePoint();
        mapWidget->setRedPointMachine(probe);
        mapWidget->setBluePointMachine(probe + QPointF(10, 0));
    }
    // Replaces the machine size set above with the final view. It looks at is4Axis and not at the
    // argument, which is why setIs4axis stores the flag before calling here.
    updateMapViewport();
}

void OperationDetailsDlg::updateMapViewport()
{
    const MachineConfig c = CNCStateManager::getInstance().getCurrentStatus().config;
    // The rotary view starts 10 before anchor 1 on both axes. A base 300 long and 100 wide gives a
    // view of 320 by 140.
    if (is4Axis)
        mapWidget->setMachineSize(machine_layout::rotaryBaseLength(c) + 20,
                                  machine_layout::rotaryBaseWidth(c) + 40,
                                  QPointF(c.anchor1X, c.anchor1Y) - QPointF(10, 10));
    else
        mapWidget->setMachineSize(c.worksizeX, c.worksizeY, QPointF(c.anchor1X, c.anchor1Y));
    mapWidget->update();
}

// Shows the assist rows a model code has: 0 and 4 get vacuum and ext-out, 1 gets ext-out only, 2
// and 3 get all but ext-out, and other codes get none of these. A code of -1 leaves the rows as
// they are. The delay-record row is not decided here but in setUI, by model name.
void OperationDetailsDlg::updateUiForModel(int model)
{
    if (model == -1)
        return;
    const bool qb = model == 0 || model == 4;
    const bool ov = model == 2 || model == 3;
    ui->container_vacuum->setVisible(qb || ov);
    ui->container_extout->setVisible(qb || model == 1);
    ui->container_blow->setVisible(ov);
    ui->container_bedclean->setVisible(ov);
    ui->container_staticElecRemoval->setVisible(ov);
}

// Prepares the dialog for one mode. The map is rebuilt first, then the origin and stored settings
// are applied, and the check boxes come last, so that their final state reaches a finished map.
void OperationDetailsDlg::setUI(CallType callType)
{
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    const bool singleFence = isSingleFenceModelText(status.info.modelName);
    mapWidget->setAnchor2Enable(!singleFence);
    ui->container_delayRecord->setVisible(singleFence);

    setRenderingType(is4Axis);
    type = callType;

    const MachineConfig& c = status.config;
    // Machine minus work position is the work origin in machine coordinates; taking off anchor 1
    // makes it relative to that anchor. Machine x 120, work x 20 and anchor x 5 give 95.
    double x = status.machinePos.x - status.workPos.x - c.anchor1X;
    double y = status.machinePos.y - status.workPos.y - c.anchor1Y;
    int anchor = 1;
    if (is4Axis) {
        // The rotary origin is measured from the rotation offset as well: 95 with an offset of 15
        // becomes 80. It is reported as anchor 4.
        x -= c.rotationOffsetX;
        y -= c.rotationOffsetY;
        anchor = 4;
        // Allows for rounding error in the subtraction. The negated comparison also asks when y is
        // not a number.
        if (!(std::fabs(y) < 1e-9)) {
            const int answer = MyMessageBox::warning(
                this, tr("Warning"),
                tr("Currently in 4-axis machining mode. Detected that the Y-axis origin offset is "
                   "not 0. Reset to 0?"),
                QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
            if (answer == QMessageBox::Yes) {
                // The reset is emitted here directly, because emitWorkOrigin is switched off for
                // the replay below. Answering No keeps the measured y.
                emit sigWorkOriginConfigured(4, x, 0);
                y = 0;
            }
        }
    }
    anchorIndex = anchor;
    originX = x;
    originY = y;
    // Down while setUI feeds stored values through slots that otherwise take a user's new choice.
    // It has to be raised again afterwards, so do not add a return in between.
    emitWorkOrigin = false;
    onAnchorConfigured(anchor, x, y);
    if (is4Axis) {
        // The rotary probe point is fixed, so only its label is refreshed; the stored probe
        // offsets and levelling values are not replayed.
        setZProbeLabel();
    } else {
        onZProbeAnchorConfigured(zProbeReference, zProbeOffsetX, zProbeOffsetY);
        onLevelingConfigured(levelPointsX, levelPointsY, levelHeight);
    }
    emitWorkOrigin = true;

    updateUiForModel(status.info.modelCode);
    workOriginDlg->setAnchorState(is4Axis);

    {
        // __applyCallType may flip several boxes. Their signals are held back until the scope
        // ends, and the map then gets each final state once, including states that did not change.
        const QSignalBlocker margin(ui->checkBox_scanMargin);
        const QSignalBlocker zProbe(ui->checkBox_ZProbe);
        const QSignalBlocker level(ui->checkBox_level);
        ui->stackedWidget->setCurrentIndex(0);
        __applyCallType();
    }
    mapWidget->SetBoxState(ui->checkBox_scanMargin->isChecked());
    mapWidget->setShowRedPoint(ui->checkBox_ZProbe->isChecked());
    mapWidget->setLevelGridVisible(ui->checkBox_level->isChecked());
    mapWidget->update();
}

// Sets up the first page for the stored mode. It relies on setUI having blocked the check box
// signals and selected page 0.
void OperationDetailsDlg::__applyCallType()
{
    auto groups = [this](bool origin, bool margin, bool zProbe, bool level) {
        ui->widget_setWorkOrigin->setEnabled(origin);
        ui->widget_scanMargin->setEnabled(margin);
        ui->widget_zProbe->setEnabled(zProbe);
        ui->widget_autoLevel->setEnabled(level);
    };
    // A child disabled by its own call stays disabled when its group is enabled, so the check box
    // and button are switched along with the group.
    auto levelling = [this](bool on) {
        ui->checkBox_level->setEnabled(on);
        ui->widget_autoLevel->setEnabled(on);
        ui->btnBrdrConfigAutoLeveling->setEnabled(on);
    };
    ui->pushButton_Details_Close->setText(tr("Close"));
    switch (type) {
    case Run:
        groups(true, true, true, true);
        ui->btnTxtMain_Details_Run->setText(tr("Next"));
        // Kept for the second page; the button reads "Next" until the user gets there.
        savedRunText = tr("Run");
        hasNextPage = true;
        // Only levelling is cleared for a run. The margin and Z probe boxes keep what the user or
        // the previous mode left in them.
        ui->checkBox_level->setChecked(false);
        ui->btnBrdrConfigAutoZProbe->setEnabled(!is4Axis);
        // Must come after groups(), which has just enabled the levelling group even for a rotary
        // setup.
        levelling(!is4Axis);
        break;
    case DoMargin:
        groups(true, true, false, false);
        ui->btnTxtMain_Details_Run->setText(tr("Do Margin"));
        hasNextPage = false;
        ui->checkBox_scanMargin->setChecked(true);
        ui->checkBox_ZProbe->setChecked(false);
        ui->checkBox_level->setChecked(false);
        break;
    case DoZProbe:
        groups(true, false, true, false);
        ui->btnTxtMain_Details_Run->setText(tr("Do ZProbe"));
        hasNextPage = false;
        ui->checkBox_scanMargin->setChecked(false);
        ui->checkBox_ZProbe->setChecked(true);
        ui->checkBox_level->setChecked(false);
        ui->btnBrdrConfigAutoZProbe->setEnabled(!is4Axis);
        break;
    case DoLeveling:
        hasNextPage = false;
        if (!is4Axis) {
            groups(true, false, false, true);
            levelling(true);
            ui->btnTxtMain_Details_Run->setText(tr("Do Leveling"));
            ui->checkBox_scanMargin->setChecked(false);
            // Levelling includes a Z probe. The probe group is disabled in this mode, so the user
            // cannot uncheck it.
            ui->checkBox_ZProbe->setChecked(true);
            ui->checkBox_level->setChecked(true);
        } else {
            ui->checkBox_level->setChecked(false);
            levelling(false);
        }
        break;
    }
    // Whatever the mode chose, a rotary job does not ask for levelling.
    if (is4Axis)
        ui->checkBox_level->setChecked(false);
}

void OperationDetailsDlg::on_btnTxtMain_Details_Run_clicked()
{
    // In Run mode the first click only turns the page; hasNextPage is false in the other modes,
    // which go straight on to emit.
    if (ui->stackedWidget->currentIndex() == 0 && hasNextPage) {
        ui->stackedWidget->setCurrentIndex(1);
        ui->pushButton_Details_Close->setText(tr("Back"));
        ui->btnTxtMain_Details_Run->setText(savedRunText);
        return;
    }
    // Reads the extent at the moment of the click. These are the toolpath's own limits, not the
    // outline shifted for the map.
    const ToolpathExtent e = loadedToolpathExtent();
    OperationRunConfig config;
    config.dXMin = e.xmin;
    config.dYMin = e.ymin;
    config.dXMax = e.xmax;
    config.dYMax = e.ymax;
    config.dProbeX = runProbeX;
    config.dProbeY = runProbeY;
    config.bZProbe = ui->checkBox_ZProbe->isChecked();
    // Sent as 1 whatever zProbeReference holds; the point itself travels in dProbeX and dProbeY.
    config.nProbeOrigin = 1;
    config.b4Axis = is4Axis;
    config.bAutoLevel = ui->checkBox_level->isChecked();
    config.nLevelPointsX = levelPointsX;
    config.nLevelPointsY = levelPointsY;
    config.dLevelHeight = levelHeight;
    config.bScanMargin = ui->checkBox_scanMargin->isChecked();
    // The second argument is true for a full run and false for a single margin, probe or levelling
    // operation.
    emit sigRunAllConfig(config, type == Run);
}

void OperationDetailsDlg::on_pushButton_Details_Close_clicked()
{
    // The same button closes on page 0 and goes back on page 1. Only Run mode reaches page 1, so
    // restoring "Next" is right for each way back.
    if (ui->stackedWidget->currentIndex() == 0) {
        close();
        return;
    }
    ui->stackedWidget->setCurrentIndex(0);
    ui->pushButton_Details_Close->setText(tr("Close"));
    ui->btnTxtMain_Details_Run->setText(tr("Next"));
}

void OperationDetailsDlg::on_btnImgCloseWindow_clicked()
{
    close();
}

void OperationDetailsDlg::reset()
{
    ui->pushButton_AutoLeveling->setEnabled(false);
    ui->checkBox_level->setEnabled(false);
    ui->btnBrdrConfigAutoLeveling->setEnabled(false);
    // Chooses the texts and icon by the loaded project's type, not by is4Axis. Only the display
    // changes; the stored origin and probe values stay.
    if (ProjectManager::getInstance().getProjectInfo().b4DType) {
        ui->label_workOrigin->setText(QStringLiteral("(30,0)from anchor1"));
        ui->label_ZProbe->setText(QStringLiteral("(-201,-123)Fixed Pos"));
        ui->pushButton_AutomaticZAxis->setStyleSheet(
            QStringLiteral("background-image: url(:/images/ControlImage/Control_Red_icon.svg);"));
    } else {
        ui->label_workOrigin->setText(QStringLiteral("(0,0)from anchor1"));
        ui->label_ZProbe->setText(QStringLiteral("(10,10)from anchor1"));
        ui->pushButton_AutomaticZAxis->setStyleSheet(
            QStringLiteral("background-image: url(:/images/ControlImage/Control_Green_Icon.svg);"));
    }
}

void OperationDetailsDlg::__sendSwitch(QObject* sender, bool on)
{
    // The switch set decides what to send and hands each command to the callback, so it needs no
    // knowledge of this dialog's signals.
    switches->click(sender, on, [this](const QString& command) { emit sigExecCommand(command); });
}

// clicked comes from the user and not from setChecked, so a box changed by code does not send a
// command through these slots.
void OperationDetailsDlg::on_chkSwitch_AutoVacuum_clicked(bool checked)
{
    __sendSwitch(ui->chkSwitch_AutoVacuum, checked);
}

void OperationDetailsDlg::on_chkSwitch_AutoBlow_clicked(bool checked)
{
    __sendSwitch(ui->chkSwitch_AutoBlow, checked);
}

void OperationDetailsDlg::on_chkSwitch_AutoBedClean_clicked(bool checked)
{
    __sendSwitch(ui->chkSwitch_AutoBedClean, checked);
}

void OperationDetailsDlg::on_chkSwitch_AutoExtOut_clicked(bool checked)
{
    __sendSwitch(ui->chkSwitch_AutoExtOut, checked);
}

void OperationDetailsDlg::on_chkSwitch_AutoStaticElecRemoval_clicked(bool checked)
{
    __sendSwitch(ui->chkSwitch_AutoStaticElecRemoval, checked);
}

void OperationDetailsDlg::on_chkSwitch_AutoDelayRecord_clicked(bool checked)
{
    __sendSwitch(ui->chkSwitch_AutoDelayRecord, checked);
}

void OperationDetailsDlg::updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut,
                                             bool antiStatic, bool delayRecord)
{
    // Six values of one type: the compiler cannot catch a swap. The order differs from the rows on
    // the page, where ext-out comes second.
    switches->updateSwitchStatus(vacuum, blow, bedClean, extOut, antiStatic, delayRecord);
}

void OperationDetailsDlg::markWidgetAsOperated(QObject* widget)
{
    switches->markWidgetAsOperated(widget);
}

bool OperationDetailsDlg::shouldUpdateWidget(QObject* widget) const
{
    return switches->shouldUpdateWidget(widget);
}

void OperationDetailsDlg::mousePressEvent(QMouseEvent* event)
{
    drag.press(*this, event);
    QDialog::mousePressEvent(event);
}

void OperationDetailsDlg::mouseMoveEvent(QMouseEvent* event)
{
    drag.move(*this, event);
    QDialog::mouseMoveEvent(event);
}

void OperationDetailsDlg::mouseReleaseEvent(QMouseEvent* event)
{
    drag.release(event);
    QDialog::mouseReleaseEvent(event);
}
