/*
 * Decides which of the panel's controls can be used, from the state and line last set by setState
 * and setCurrentLine; both have to be set before updateEnables, which reads them. That method
 * gathers the facts, has panelEnableTable judge them and hands the answers to the widgets. The
 * pause button goes its own way: a press changes its look at once, and updatePauseLook lets the
 * status take over again only after the hold-off. adaptToModel is a separate path for what depends
 * on the machine's model.
 */
#include "ui/device/PanelMachineControls.h"

#include "library/MaterialDataCtrl.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/CircularControlWidget.h"
#include "ui/device/ControlPanelForm.h"
#include "ui/device/ControlPanelParts.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/PanelDirectRunSummary.h"
#include "ui/device/PanelEnableTable.h"
#include "ui/device/PanelJobProgress.h"
#include "ui/device/PanelJogControls.h"
#include "ui/device/PanelModelControls.h"
#include "ui/device/PanelTaskFlowHost.h"
#include "ui/device/PanelValuePopups.h"
#include "ui/device/PanelVisionCalibration.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

const char kGreenLamp[] = "image:url(:/images/ControlImage/Control_Green.svg);";
const char kRedLamp[] = "image:url(:/images/ControlImage/Control_Red.svg);";
const char kYellowLamp[] = "image:url(:/images/ControlImage/Control_Yellow.svg);";
const char kGreyLamp[] = "image:url(:/images/ControlImage/Control_Gray.svg);";

// Shown while the control area is open; the other look stands for the folded area.
const char kExpandedLook[] =
    "background-color: transparent;image: url(:/images/ControlImage/Control_Expand.svg);";
const char kCollapsedLook[] =
    "background-color: transparent;image: url(:/images/ControlImage/Control_Collapse.svg);";

int currentModel()
{
    return CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
}

} // namespace

PanelMachineControls::PanelMachineControls(ControlWidgetDisplayPanel* panel,
                                           const ControlPanelForm& form,
                                           const ControlPanelParts& parts)
    : QObject(panel), m_panel(panel), m_form(form), m_parts(parts)
{
    // Has to match the starting value of m_expanded, since toggleExpanded flips the flag first and
    // then picks the look from it.
    form.collapseButton->setStyleSheet(QLatin1String(kExpandedLook));
    setPreparationLamps(false, false, false);
}

// Each call sets all three lamps, so a caller passes the full state, not just the lamp that
// changed. The colour tells the lamps apart and grey means off: a red Z probe lamp is simply lit.
void PanelMachineControls::setPreparationLamps(bool scanMargin, bool zProbe, bool leveling)
{
    m_form.scanMarginLamp->setStyleSheet(QLatin1String(scanMargin ? kGreenLamp : kGreyLamp));
    m_form.zProbeLamp->setStyleSheet(QLatin1String(zProbe ? kRedLamp : kGreyLamp));
    m_form.levelingLamp->setStyleSheet(QLatin1String(leveling ? kYellowLamp : kGreyLamp));
}

// The object name is also the record of which look is shown: updatePauseLook compares against it.
// Code that looks the button up by a fixed name would miss it after a change.
void PanelMachineControls::renamePauseButton(const QString& name, const QString& tip)
{
    QPushButton* pause = m_form.pauseButton;
    pause->setToolTip(tip);
    pause->setObjectName(name);
    // The style sheet draws the icon by the object name.
    ControlWidgetDisplayPanel::updateStyleSheet(pause);
}

void PanelMachineControls::pauseOrResume()
{
    // Stamped before the branches, so the hold-off starts even when the press sends nothing.
    // Without it, a status from before the machine reacted would flip the button straight back.
    m_lastPauseClickMs = m_clock->now();
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    if (status.currentLine > 0 && m_state == CNCState::Run) {
        emit m_panel->sigPauseProcess();
        renamePauseButton(QStringLiteral("btnImgProgressResume"),
                          ControlWidgetDisplayPanel::tr("Resume"));
    } else if (m_state == CNCState::Hold || m_state == CNCState::Pause) {
        emit m_panel->sigResumeProcess();
        renamePauseButton(QStringLiteral("btnImgProgressPause"),
                          ControlWidgetDisplayPanel::tr("Pause"));
    }
}

void PanelMachineControls::stop()
{
    // The slots run inside the emit, as sender and receiver share a thread, so the stop request is
    // out before the read-outs are reset.
    emit m_panel->sigStopProcess();
    m_parts.progress->reset();
    setPreparationLamps(false, false, false);
}

void PanelMachineControls::updatePauseLook()
{
    if (!pauseLookFollowsStatus(m_clock->now(), m_lastPauseClickMs, m_pauseHoldOffMs))
        return;
    const PauseButtonLook look = pauseButtonLook(m_state, m_line);
    QPushButton* pause = m_form.pauseButton;
    // Restyling is skipped when name and enabled state already fit, as this runs with each
    // updateEnables.
    if (pause->objectName() == look.objectName && pause->isEnabled() == look.enabled)
        return;
    pause->setEnabled(look.enabled);
    renamePauseButton(look.objectName, ControlWidgetDisplayPanel::tr(look.toolTip));
}

bool PanelMachineControls::isLinkBusy() const
{
    // Has to come first: past it the controller is used without a null check, so a connected panel
    // must have one.
    if (!m_panel->isConnected())
        return false;
    const MachineController* controller = m_parts.controller;
    const ConnectionManager* link = controller->connectionManager();
    return controller->initRunning() || controller->awaitingInitialStatus() ||
           (link && link->isTransferring());
}

// Does not ask whether the panel is connected, so it also answers during a reconnect and without a
// controller. While the first status is awaited on a connected panel, isLinkBusy is true as well.
bool PanelMachineControls::isConnecting() const
{
    const MachineController* controller = m_parts.controller;
    const ConnectionManager* link = controller ? controller->connectionManager() : nullptr;
    return link && (link->isReconnecting() || controller->awaitingInitialStatus());
}

void PanelMachineControls::updateEnables()
{
    PanelFacts facts;
    facts.connected = m_panel->isConnected();
    facts.state = m_state;
    facts.line = m_line;
    facts.inTaskFlow = m_parts.taskFlow->isActive();
    facts.hasFile = m_panel->hasFile();
    facts.modelIndex = currentModel();
    // The probe page is known only by its position; a page inserted before it in the stack needs
    // this index changed.
    facts.probePageShown = m_form.controlPages->currentIndex() == 2;
    facts.jobPreparing = m_parts.taskFlow->isRunPreparing();
    facts.linkBusy = isLinkBusy();
    facts.connecting = isConnecting();
    const PanelEnables e = panelEnableTable(facts);

    GCodeGLWidget* preview = m_form.preview;
    const bool jobPlays = m_line >= 1;
    if (!preview->isLoading()) {
        m_form.toolButton->setEnabled(!jobPlays && !preview->getDefinedTools().empty());
        m_form.toolPathButton->setEnabled(!jobPlays && !preview->getDefinedToolPaths().empty());
    }
    m_form.openButton->setEnabled(e.openGCode);
    m_form.startButton->setEnabled(e.start);
    updatePauseLook();
    m_form.endButton->setEnabled(e.end);
    m_form.stopButton->setEnabled(e.stop);
    // Follows the connection alone, unlike the panel's own Stop button, which follows the table.
    m_form.taskManager->setStopButtonEnabled(facts.connected);
    m_form.navigation->setEnabled(e.navigation);
    m_parts.jog->setZeroButtonEnabled(e.zeroButton);
    m_form.gcodeText->setSendCmdEnabled(e.commandInput);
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
    // A button that is not found is skipped without notice, so renaming one in the form takes it
    // out of these rules.
    for (const auto& command : commands)
        if (auto* button = m_panel->findChild<QPushButton*>(QLatin1String(command.first)))
            button->setEnabled(command.second);
    if (m_parts.vision)
        m_parts.vision->updateUi();
}

void PanelMachineControls::toggleExpanded()
{
    m_expanded = !m_expanded;
    for (const char* name : {"groupBox_control", "widget_btnGroup"})
        if (auto* part = m_panel->findChild<QWidget*>(QLatin1String(name)))
            part->setVisible(m_expanded);
    m_form.collapseButton->setStyleSheet(
        QLatin1String(m_expanded ? kExpandedLook : kCollapsedLook));
}

void PanelMachineControls::adaptToModel(int modelIndex)
{
    if (auto* pairing = m_panel->findChild<QPushButton*>(QStringLiteral("btnTxt_WpPairing")))
        pairing->setVisible(m_panel->isWirelessProbeEnable());

    // The time estimate's rapid moves run at the model's top feed rate; a
    // model the machine list does not hold keeps the last one.
    const QString name = CNCStateManager::getModelNameFromCode(modelIndex);
    // The first entry with the model's name wins. Its feed is stored for the estimate but nothing
    // is recomputed here.
    for (const cam_MachineInfo& machine : MaterialDataCtrl::getInstance()->getLstMachine()) {
        if (machine.g_ID != name)
            continue;
        m_rapidMoveSpeed = static_cast<float>(machine.maxFeedRate);
        break;
    }

    // Rows named in neither list keep their visibility. The hidden list is applied second, so a
    // row in both would end up hidden.
    const PanelModelControls controls = panelModelControls(modelIndex);
    for (const QString& row : controls.visibleRows)
        if (QWidget* widget = m_parts.summary->row(row))
            widget->setVisible(true);
    for (const QString& row : controls.hiddenRows)
        if (QWidget* widget = m_parts.summary->row(row))
            widget->setVisible(false);
    m_parts.jog->showAnchor2(controls.anchor2);
    m_parts.popups->updateModel(modelIndex);
    refreshMachineDiagram();
}

void PanelMachineControls::refreshMachineDiagram()
{
    MachineDiagramWidget* diagram = m_form.machineDiagram;
    // The axis count follows the loaded program, not the connected model: a G-code type other than
    // 0 is drawn as four-axis.
    diagram->setIs4Axis(m_form.preview->getGCodeType() != 0);
    diagram->refreshFromMachineState();
}
