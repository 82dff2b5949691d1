#pragma once

#include "machine/control/MotionCommandPort.h"

#include <QPointer>

class MachineController;

// The machine controller as the motion controller's port: lines through the
// controller's command path, the stop byte and the queue through its
// dispatcher. A controller that is gone takes nothing.
class ControllerMotionPort : public MotionCommandPort
{
public:
    explicit ControllerMotionPort(MachineController* controller);

    bool sendLine(const std::string& line) override;
    bool hasDispatcher() const override;
    void sendEmergencyStop() override;
    void clearCommandQueue() override;

private:
    QPointer<MachineController> m_controller;
};
