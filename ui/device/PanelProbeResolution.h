#pragma once
// The camera's probe resolution before the 3D probing page opens: models
// with a calibrated camera are asked for 1600 x 1200 under a small notice
// the user cannot close, and the page opens once the machine confirms;
// other models open it at once. A refusal or silence shows its reason and
// leaves the page closed. The panel owns one.

#include "base/TimerClock.h"

#include <QObject>

#include <functional>
#include <memory>
#include <utility>

class ControlWidgetDisplayPanel;
struct ControlPanelParts;
class MachineVideoResolutionExchange;
class MachineWaitDialog;

class PanelProbeResolution : public QObject
{
    Q_OBJECT

public:
    PanelProbeResolution(ControlWidgetDisplayPanel* panel, const ControlPanelParts& parts,
                         std::function<void()> openProbePage);

    // Asks for the resolution unless an exchange is already under way.
    void request();

    MachineVideoResolutionExchange* exchange() const { return m_exchange; }
    MachineWaitDialog* dialog() const { return m_dialog; }

    // The clock of the resolution exchange's wait; the steady system
    // clock unless a test puts in its own.
    void setClock(std::shared_ptr<TimerClock> clock) { m_clock = std::move(clock); }

private:
    ControlWidgetDisplayPanel* m_panel;
    const ControlPanelParts& m_parts;
    std::function<void()> m_openProbePage;
    MachineVideoResolutionExchange* m_exchange = nullptr;
    MachineWaitDialog* m_dialog = nullptr;
    std::shared_ptr<TimerClock> m_clock = TimerClock::system();
};
