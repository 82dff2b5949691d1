/*
 * Forwards motion commands to the machine controller through a QPointer, which turns null when the
 * controller is destroyed, so each call tests it first.
 */
#include "machine/control/ControllerMotionPort.h"

#include "machine/control/CommandDispatcher.h"
#include "machine/control/MachineController.h"

ControllerMotionPort::ControllerMotionPort(MachineController* controller) : m_controller(controller)
{
}

// False means either that there is no controller or that executeCommand returned false.
bool ControllerMotionPort::sendLine(const std::string& line)
{
    return m_controller && m_controller->executeCommand(line, false);
}

bool ControllerMotionPort::hasDispatcher() const
{
    return m_controller && m_controller->commandDispatcher();
}

void ControllerMotionPort::sendEmergencyStop()
{
    if (hasDispatcher())
        m_controller->commandDispatcher()->estopCommand();
}

void ControllerMotionPort::clearCommandQueue()
{
    if (hasDispatcher())
        m_controller->commandDispatcher()->clearCommandQueue();
}
