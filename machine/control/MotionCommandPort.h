#pragma once

#include <string>

// Where the motion controller's lines go: the machine controller's command
// path and its dispatcher's real-time stop and queue. The machine
// controller provides it; tests record what arrives.
class MotionCommandPort
{
public:
    virtual ~MotionCommandPort() = default;

    // Hands one text command over; false when it did not go out (for
    // instance without a connection).
    virtual bool sendLine(const std::string& line) = 0;
    // Whether a command dispatcher stands behind the port.
    virtual bool hasDispatcher() const = 0;
    // The real-time emergency-stop byte.
    virtual void sendEmergencyStop() = 0;
    virtual void clearCommandQueue() = 0;
};
