#pragma once

#include <QMetaType>

#include <cstdint>

// State word of a status report; the text form is what stateToString gives.
enum class CNCState : int32_t {
    Unknown = 0,
    Idle = 1,
    Run = 2,
    Sleep = 3,
    Pause = 4,
    Wait = 5,
    Tool = 6,
    Alarm = 7,
    Home = 8,
    Hold = 9,
    Disable = 10,
    Jog = 11,
};

// Which of the two positions of a status report.
enum class CoordinateType : int32_t {
    Machine = 0,
    Work = 1,
};

// Display colour of a state, 0 to 255 per channel.
struct StateColor
{
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const StateColor& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

Q_DECLARE_METATYPE(CNCState)
