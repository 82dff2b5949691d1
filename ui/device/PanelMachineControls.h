#pragma once
// What the machine's state leaves in reach on the control panel: the
// machine's state and line from the last status record, the enable rules
// of every control, the pause button (one button pauses a running job and
// resumes a held one; its look is left alone for a while after a press),
// Stop and End, the three preparation lamps, the collapse of the control
// area, and what the connected machine's model changes. The panel owns
// one.

#include "base/TimerClock.h"
#include "machine/protocol/CNCState.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

class ControlWidgetDisplayPanel;
struct ControlPanelForm;
struct ControlPanelParts;

class PanelMachineControls : public QObject
{
    Q_OBJECT

public:
    PanelMachineControls(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form,
                         const ControlPanelParts& parts);

    void setState(CNCState state) { m_state = state; }
    CNCState state() const { return m_state; }
    void setCurrentLine(int line) { m_line = line; }
    int currentLine() const { return m_line; }

    void updateEnables();
    void updatePauseLook();
    void pauseOrResume();
    void stop();
    void setPreparationLamps(bool scanMargin, bool zProbe, bool leveling);
    void toggleExpanded();
    bool isExpanded() const { return m_expanded; }
    // The start-up sequence or a file transfer holds the link.
    bool isLinkBusy() const;
    // The link opens or reopens and the machine has not answered on it yet.
    bool isConnecting() const;
    void adaptToModel(int modelIndex);
    float rapidMoveSpeed() const { return m_rapidMoveSpeed; }
    void refreshMachineDiagram();

    // The clock of the pause button's hold-off; the steady system clock
    // unless a test puts in its own.
    void setClock(std::shared_ptr<TimerClock> clock) { m_clock = std::move(clock); }

private:
    void renamePauseButton(const QString& name, const QString& tip);

    ControlWidgetDisplayPanel* m_panel;
    const ControlPanelForm& m_form;
    const ControlPanelParts& m_parts;
    CNCState m_state = CNCState::Unknown;
    int m_line = 0;
    // The last press of the pause button on the panel's clock; none yet
    // when negative.
    std::int64_t m_lastPauseClickMs = -1;
    int m_pauseHoldOffMs = 2000;
    bool m_expanded = true;
    // The connected model's rapid feed, for the program's time estimate.
    float m_rapidMoveSpeed = 0.0f;
    std::shared_ptr<TimerClock> m_clock = TimerClock::system();
};
