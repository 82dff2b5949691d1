// The control panel's run side: Start and the three preparation lamps,
// the job's pause, End and Stop buttons, the enable rules of every
// control, and what the connected machine's model changes.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "library/MaterialDataCtrl.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/CircularControlWidget.h"
#include "ui/device/PanelEnableTable.h"
#include "ui/device/PanelModelControls.h"
#include "ui/device/PanelValuePopups.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

namespace {

// Style sheet fragments for the lamps. The labels hold no pixmap, so changing a lamp means
// replacing its whole style sheet with one of these.
const char kGreenLamp[] = "image:url(:/images/ControlImage/Control_Green.svg);";
const char kRedLamp[] = "image:url(:/images/ControlImage/Control_Red.svg);";
const char kYellowLamp[] = "image:url(:/images/ControlImage/Control_Yellow.svg);";
const char kGreyLamp[] = "image:url(:/images/ControlImage/Control_Gray.svg);";

// The labels of the lamps: the picture comes from the style sheet alone.
QLabel* lamp(QWidget* parent, QHBoxLayout* row, const char* name, const char* captionName,
             const QString& caption)
{
    auto* icon = new QLabel(parent);
    icon->setObjectName(QLatin1String(name));
    icon->setFixedSize(14, 14);
    row->addWidget(icon);
    auto* text = new QLabel(caption, parent);
    text->setObjectName(QLatin1String(captionName));
    row->addWidget(text);
    return icon;
}

} // namespace

// Creates the three lamps and the Start button in one row and adds it to the given layout. The
// lamp pointers kept here are what setPreparationStatus writes to.
void ControlWidgetDisplayPanel::buildRunArea(QBoxLayout* into)
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("widget_Preparation"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    m_scanMarginLamp = lamp(area, row, "label_Profile_Icon", "label_scanmargin", tr("Scan Margin"));
    m_zProbeLamp = lamp(area, row, "label_Detection_Icon", "label_zprobe", tr("Auto Z Probe"));
    m_levelingLamp = lamp(area, row, "label_Leveling_Icon", "label_level", tr("Auto-Level"));
    row->addStretch();
    m_startButton = new QPushButton(tr("Start"), area);
    m_startButton->setObjectName(QStringLiteral("btnTxtMain_Start_Progress"));
    m_startButton->setMinimumWidth(96);
    row->addWidget(m_startButton);
    into->addWidget(area);
    // Has to come after the lamps exist. It gives them their first picture, as a new lamp has no
    // style sheet and shows nothing.
    setPreparationStatus(false, false, false);
}

// Each lamp has its own lit colour and shares grey for off. For example, (true, false, true) gives
// green, grey and yellow.
void ControlWidgetDisplayPanel::setPreparationStatus(bool scanMargin, bool zProbe, bool leveling)
{
    m_scanMarginLamp->setStyleSheet(QLatin1String(scanMargin ? kGreenLamp : kGreyLamp));
    m_zProbeLamp->setStyleSheet(QLatin1String(zProbe ? kRedLamp : kGreyLamp));
    m_levelingLamp->setStyleSheet(QLatin1String(leveling ? kYellowLamp : kGreyLamp));
}

// Switches the one button between its pause and resume looks by changing its object name. Code
// that needs this button should therefore use m_pauseButton and not look it up by a fixed name.
void ControlWidgetDisplayPanel::renamePauseButton(const char* name, const QString& tip)
{
    m_pauseButton->setToolTip(tip);
    m_pauseButton->setObjectName(QString::fromLatin1(name));
    // The style sheet draws the icon by the object name.
    m_pauseButton->style()->unpolish(m_pauseButton);
    m_pauseButton->style()->polish(m_pauseButton);
    m_pauseButton->update();
}

// Pauses a running job or resumes a held one, and changes the look at once without waiting for the
// machine's next status. A click in any other state sends nothing.
void ControlWidgetDisplayPanel::on_btnImgProgressPause_clicked()
{
    // Noted first, because updateBtnPauseState uses this time to decide whether a status may
    // overwrite the look set below. A status sent before the machine reacted could otherwise flip
    // the button back.
    m_lastPauseClickMs = nowMs();
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    if (status.currentLine > 0 && m_currentState == CNCState::Run) {
        emit sigPauseProcess();
        renamePauseButton("btnImgProgressResume", tr("Resume"));
    } else if (m_currentState == CNCState::Hold || m_currentState == CNCState::Pause) {
        emit sigResumeProcess();
        renamePauseButton("btnImgProgressPause", tr("Pause"));
    }
}

// Unlike End, which only emits its signal, Stop also clears the read-outs and turns the
// preparation lamps off without waiting for an answer.
void ControlWidgetDisplayPanel::on_btnImgProgressStop_clicked()
{
    emit sigStopProcess();
    resetWidgetStatus();
    setPreparationStatus(false, false, false);
}

void ControlWidgetDisplayPanel::on_btnImgProgressEnd_clicked()
{
    emit sigAbortProcess();
}

void ControlWidgetDisplayPanel::updateBtnPauseState()
{
    if (!pauseLookFollowsStatus(nowMs(), m_lastPauseClickMs, m_pauseHoldOffMs))
        return;
    // The look depends only on the machine's state and the current line, so calling this
    // repeatedly with the same status gives the same button.
    const PauseButtonLook look = pauseButtonLook(m_currentState, m_currentLine);
    // Nothing to do if name and enabled state already match. This spares a new style pass at each
    // status.
    if (m_pauseButton->objectName() == look.objectName &&
        m_pauseButton->isEnabled() == look.enabled)
        return;
    m_pauseButton->setEnabled(look.enabled);
    // The temporary byte array lives until the call returns, which is long enough because
    // renamePauseButton copies the name.
    renamePauseButton(look.objectName.toLatin1().constData(), tr(look.toolTip));
}

bool ControlWidgetDisplayPanel::isQuenby() const
{
    const int model = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
    return model == 0 || model == 4;
}

bool ControlWidgetDisplayPanel::isDV1ATC() const
{
    return CNCStateManager::getInstance().getCurrentStatus().info.modelCode == 5;
}

bool ControlWidgetDisplayPanel::isWirelessProbeEnable() const
{
    return isWirelessProbeModel(CNCStateManager::getInstance().getCurrentStatus().info.modelCode);
}

// Collects the facts the enable rules depend on, lets panelEnableTable decide, and then applies
// the result. Call it after a change to any of those facts, such as the task flow flag or the
// control page. Rules for the controls listed here belong in the table, not in the click handlers.
void ControlWidgetDisplayPanel::updateUiState()
{
    PanelFacts facts;
    facts.connected = isConnected();
    facts.state = m_currentState;
    facts.line = m_currentLine;
    facts.inTaskFlow = m_inMachiningTaskFlow;
    facts.hasFile = hasFile();
    facts.modelIndex = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
    const auto* control = findChild<QStackedWidget*>(QStringLiteral("stackedWidget_control"));
    // Tells the probing page by its index in the stack, so inserting a page before it would change
    // what this means. A missing stack counts as not shown.
    facts.probePageShown = control && control->currentIndex() == 2;
    facts.jobPreparing = m_runPreparing;
    facts.linkBusy = isLinkBusy();
    const PanelEnables e = panelEnableTable(facts);

    const bool jobPlays = m_currentLine >= 1;
    // While a file is loading its tools and paths are not complete, so both buttons keep their
    // last state until the next call after loading.
    if (!m_glWidget->isLoading()) {
        m_toolButton->setEnabled(!jobPlays && !m_glWidget->getDefinedTools().empty());
        m_toolPathButton->setEnabled(!jobPlays && !m_glWidget->getDefinedToolPaths().empty());
    }
    m_openButton->setEnabled(e.openGCode);
    m_startButton->setEnabled(e.start);
    updateBtnPauseState();
    m_endButton->setEnabled(e.end);
    m_stopButton->setEnabled(e.stop);
    // The wizard's stop button follows the connection alone, not the table's stop rule.
    if (m_taskManager)
        m_taskManager->setStopButtonEnabled(facts.connected);
    m_navigation->setEnabled(e.navigation);
    if (m_circularControl)
        m_circularControl->setZeroBtnEnabled(e.zeroButton);
    m_gcodeMdi->setSendCmdEnabled(e.commandInput);
    // The command buttons, where the panel holds them.
    const std::pair<const char*, bool> commands[] = {
        {"btnTxt_Unlock", e.unlock},
        {"btnTxt_Reset", e.reset},
        {"btnTxt_SetOrigin", e.setOrigin},
        {"btnTxt_QuickMove", e.quickMove},
        {"btnTxt_WpPairing", e.wirelessPairing},
        {"btnTxt_3DProbe", e.probe3D},
        {"btnTxt_AutoProbe", e.autoProbe},
    };
    // A button the panel does not hold is skipped, so the list may name more buttons than exist.
    for (const auto& command : commands)
        if (auto* button = findChild<QPushButton*>(QLatin1String(command.first)))
            button->setEnabled(command.second);
    // The calibration controls have rules of their own outside the table, and refreshing them here
    // keeps them in step with the same changes.
    updateVisionCalibrationUi();
}

// The link counts as busy while the start-up sequence runs, the first status is awaited or a file
// is being transferred.
bool ControlWidgetDisplayPanel::isLinkBusy() const
{
    // Must stay first: a connected panel is taken to have a machine controller, and the lines
    // below use it directly. Without a connection the link is not busy.
    if (!isConnected())
        return false;
    const ConnectionManager* link = m_machineController->connectionManager();
    return m_machineController->initRunning() || m_machineController->awaitingInitialStatus() ||
           (link && link->isTransferring());
}

// Adapts the panel to the connected model: the pairing button, the rapid speed for the time
// estimate, the rows of the summary, the value popups and the machine diagram.
void ControlWidgetDisplayPanel::connectMachineUpdateUI(const int& modelIndex)
{
    if (auto* pairing = findChild<QPushButton*>(QStringLiteral("btnTxt_WpPairing")))
        pairing->setVisible(isWirelessProbeEnable());

    // The time estimate's rapid moves run at the model's top feed rate; a
    // model the machine list does not hold keeps the last one.
    const QString name = CNCStateManager::getModelNameFromCode(modelIndex);
    // Stops at the first machine whose g_ID equals the model's name.
    for (const cam_MachineInfo& machine : MaterialDataCtrl::getInstance()->getLstMachine()) {
        if (machine.g_ID != name)
            continue;
        m_rapidMoveSpeed = static_cast<float>(machine.maxFeedRate);
        break;
    }

    const PanelModelControls controls = panelModelControls(modelIndex);
    for (const QString& row : controls.visibleRows)
        if (auto* widget = summaryPart<QWidget>(row))
            widget->setVisible(true);
    // Runs after the visible rows, so a row named in both lists ends up hidden.
    for (const QString& row : controls.hiddenRows)
        if (auto* widget = summaryPart<QWidget>(row))
            widget->setVisible(false);
    for (QAction* action : findChildren<QAction*>())
        if (action->text() == QLatin1String("Anchor2"))
            action->setVisible(controls.anchor2);
    m_valuePopups->updateModel(modelIndex);
    __refreshMachineDiagram();
}

void ControlWidgetDisplayPanel::__refreshMachineDiagram()
{
    if (!m_machineDiagram)
        return;
    // The axis mode is set before the refresh so that the diagram is redrawn with it. Any G-code
    // type other than 0 counts as four-axis.
    if (m_glWidget)
        m_machineDiagram->setIs4Axis(m_glWidget->getGCodeType() != 0);
    m_machineDiagram->refreshFromMachineState();
}

// Leaves the task flow only if asked to and only if one of the two stacks still shows its page 1;
// otherwise the pages stay as they are.
void ControlWidgetDisplayPanel::hideStartWidget(bool exitFlow)
{
    if (!exitFlow)
        return;
    const auto* main = findChild<QStackedWidget*>(QStringLiteral("stackedWidget_main"));
    const auto* control = findChild<QStackedWidget*>(QStringLiteral("stackedWidget_control"));
    if ((main && main->currentIndex() == 1) || (control && control->currentIndex() == 1))
        __exitMachiningTaskFlow();
}

void ControlWidgetDisplayPanel::on_btnTxtMain_Start_Progress_clicked()
{
    __startMachiningTaskFlow();
}

void ControlWidgetDisplayPanel::__startMachiningTaskFlow()
{
    const bool fourAxis = isFourAxisProgram();
    // Set before the calls below, since updateUiState passes it to the enable table and
    // eventFilter uses it to keep the X and Y popups closed.
    m_inMachiningTaskFlow = true;
    // The pages and the wizard join the panel's form with the job set-up;
    // until then the flow only marks itself and greys what it excludes.
    if (auto* main = findChild<QStackedWidget*>(QStringLiteral("stackedWidget_main")))
        main->setCurrentIndex(1);
    if (auto* task = findChild<QStackedWidget*>(QStringLiteral("stackedWidget_machineTask")))
        task->setCurrentIndex(0);
    if (auto* directRun = findChild<QPushButton*>(QStringLiteral("btnTxt_directRun"))) {
        // Direct run is offered only for programs that are not four-axis, so the button is both
        // disabled and hidden for those.
        directRun->setEnabled(!fourAxis);
        directRun->setVisible(!fourAxis);
    }
    for (const char* name : {"widget_WorkPointX", "widget_WorkPointY"})
        if (auto* field = findChild<QWidget*>(QLatin1String(name)))
            field->setEnabled(false);
    startWizardSession(fourAxis);
    // Comes last, when the flag and pages are set, so that the enable rules see the flow as
    // started.
    updateUiState();
}
