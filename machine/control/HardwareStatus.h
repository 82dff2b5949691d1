#pragma once

#include <QMetaType>

#include <cstdint>
#include <string>

// The machine's auxiliary outputs, in the order the hardware manager keeps
// their records.
enum class HardwareType : int {
    Spindle = 0,
    Laser = 1,
    Vacuum = 2,
    Light = 3,
    ToolSensor = 4,
    AirAssist = 5,
    SpindleFan = 6,
    PowerCharge = 7,
    ExtOut = 8,
};

enum class LaserMode : int {
    Continuous = 0,
    Pulsed = 1,
};

enum class VacuumMode : int {
    Standard = 0,
    Boost = 1,
};

// The last commanded state of one output: what was sent, not what the
// machine reports.
struct HardwareStatus
{
    bool enabled = false;
    int32_t mode = 0;     // not used by the commands; always 0
    int32_t value = 0;    // last commanded level: power, 1/0 for the spindle switch
    double reading = 0.0; // not used by the commands; always 0
    bool fault = false;   // not used by the commands; always false
    std::string message;  // not used by the commands; always empty
};

Q_DECLARE_METATYPE(HardwareType)
Q_DECLARE_METATYPE(HardwareStatus)
