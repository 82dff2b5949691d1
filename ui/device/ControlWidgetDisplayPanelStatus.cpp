// The control panel's status side: every status record, the job's
// read-outs, the tool to confirm before a job, and the machine's state as
// the panel's predicates read it.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/device/ControlPanelForm.h"
#include "ui/device/PanelEnableTable.h"
#include "ui/device/PanelGCodeFile.h"
#include "ui/device/PanelJobProgress.h"
#include "ui/device/PanelMachineControls.h"
#include "ui/device/ToolConfirmRule.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

namespace {

// Reads the model from the state manager at each call, so the model checks below follow a change
// of machine without a stored copy.
int currentModelIndex()
{
    return CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
}

} // namespace

// Each status record goes whole to the progress part, which also owns the two resets below.
void ControlWidgetDisplayPanel::slotUpdateStatusData(const CNCStatus& status)
{
    m_parts.progress->onStatus(status);
}

void ControlWidgetDisplayPanel::resetWidgetStatus()
{
    m_parts.progress->reset();
}

void ControlWidgetDisplayPanel::resetWidgetStatusForNewLink()
{
    m_parts.progress->resetForNewLink();
}

void ControlWidgetDisplayPanel::calcaulateEstRunTime()
{
    m_parts.progress->refreshMapping();
}

// Combines the commands parsed from the start of the G-code text, the tool now in the machine and
// the file's tool names. The result is returned, and tip is passed on for toolToConfirm to fill.
int ControlWidgetDisplayPanel::tipForCurrentTool(int currentTool, QString& tip)
{
    return toolToConfirm(m_form->gcodeText->parseFirst100LinesCommands(), currentTool,
                         m_parts.file->toolNames(), tip);
}

ParsedMachineStatus ControlWidgetDisplayPanel::parseMachineStatus(const QByteArray& data)
{
    // The leading :: selects the free function. Without it the name would find this method again
    // and call itself without end.
    return ::parseMachineStatus(data);
}

// The state is kept in m_parts.controls, and the predicates below read it from there, so they
// agree with each other after one call.
void ControlWidgetDisplayPanel::setCurrentState(const CNCState& state)
{
    m_parts.controls->setState(state);
}

bool ControlWidgetDisplayPanel::isIdle() const
{
    return m_parts.controls->state() == CNCState::Idle;
}

bool ControlWidgetDisplayPanel::isRun() const
{
    return m_parts.controls->state() == CNCState::Run;
}

// Pause and Hold both count, as either means an interrupted job.
bool ControlWidgetDisplayPanel::isPause() const
{
    const CNCState state = m_parts.controls->state();
    return state == CNCState::Pause || state == CNCState::Hold;
}

bool ControlWidgetDisplayPanel::isAlarm() const
{
    return m_parts.controls->state() == CNCState::Alarm;
}

bool ControlWidgetDisplayPanel::isSleep() const
{
    return m_parts.controls->state() == CNCState::Sleep;
}

bool ControlWidgetDisplayPanel::isHome() const
{
    return m_parts.controls->state() == CNCState::Home;
}

bool ControlWidgetDisplayPanel::isJobRunning() const
{
    return m_parts.controls->currentLine() > 0;
}

bool ControlWidgetDisplayPanel::isQuenby() const
{
    const int model = currentModelIndex();
    return model == 0 || model == 4;
}

bool ControlWidgetDisplayPanel::isDV1ATC() const
{
    return currentModelIndex() == 5;
}

bool ControlWidgetDisplayPanel::isWirelessProbeEnable() const
{
    return isWirelessProbeModel(currentModelIndex());
}

// Without a preview there is no program to judge, and the answer is false.
bool ControlWidgetDisplayPanel::has4Axis() const
{
    return m_form->preview && m_form->preview->getGCodeType() != 0;
}
