#pragma once
// The camera's probe resolution before the 3D probing page opens: models
// with a calibrated camera are asked for 1600 x 1200 under a small notice
// the user cannot close, and the page opens once the machine confirms;
// other models open it at once. A refusal or silence shows its reason and
// leaves the page closed. The panel owns one.

#include <QObject>

#include <functional>

class ControlWidgetDisplayPanel;
class MachineVideoResolutionExchange;
class MachineWaitDialog;

class PanelProbeResolution : public QObject
{
    Q_OBJECT

public:
    PanelProbeResolution(ControlWidgetDisplayPanel* panel, std::function<void()> openProbePage);

    // Asks for the resolution unless an exchange is already under way.
    void request();

    MachineVideoResolutionExchange* exchange() const { return m_exchange; }
    MachineWaitDialog* dialog() const { return m_dialog; }

private:
    ControlWidgetDisplayPanel* m_panel;
    std::function<void()> m_openProbePage;
    MachineVideoResolutionExchange* m_exchange = nullptr;
    MachineWaitDialog* m_dialog = nullptr;
};
