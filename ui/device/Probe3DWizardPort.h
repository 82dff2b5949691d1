#pragma once
// The probing steps' way to the panel's own probing wizard, held by a
// guarded pointer: once the wizard is destroyed the port reads it as gone.

#include "ui/device/ProbeWizardPort.h"

#include <QPointer>

class Probe3DTaskManager;

class Probe3DWizardPort : public ProbeWizardPort
{
public:
    explicit Probe3DWizardPort(Probe3DTaskManager* wizard);

    bool exists() const override;
    bool probing() const override;
    void setProbing(bool running) override;
    void recordStartingOffset(bool fourAxis) override;
    void showPage(int page) override;
    int requestCounter() const override;
    void finishRecognitionMove(bool reached) override;

private:
    QPointer<Probe3DTaskManager> m_wizard;
};
