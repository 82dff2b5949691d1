#pragma once

#include "machine/protocol/MachineConfig.h"

#include <QMap>
#include <QString>

// The diagram's names for the rotary unit's sizes the machine layout holds
// as numbered fields, and for its configuration parts.
namespace machine_layout {

inline double rotaryBaseLength(const MachineConfig& c)
{
    return c.fourAxisLayout1;
}
inline double rotaryBaseWidth(const MachineConfig& c)
{
    return c.fourAxisLayout2;
}
inline double rotaryHeadLength(const MachineConfig& c)
{
    return c.fourAxisLayout3;
}
inline double rotaryHeadWidth(const MachineConfig& c)
{
    return c.fourAxisLayout4;
}
inline double chuckDiameter(const MachineConfig& c)
{
    return c.fourAxisLayout5;
}
inline double chuckGap(const MachineConfig& c)
{
    return c.fourAxisLayout6;
}
inline double chuckLength(const MachineConfig& c)
{
    return c.fourAxisLayout7;
}
inline double tailstockLength(const MachineConfig& c)
{
    return c.fourAxisLayout8;
}
inline double tailstockWidth(const MachineConfig& c)
{
    return c.fourAxisLayout9;
}
inline bool hasSpindleMaxTemp(const MachineConfig& c)
{
    return c.spindleMaxTemp.has_value();
}
inline const QMap<QString, QString>& configValues(const MachineConfig& c)
{
    return c.entries;
}

} // namespace machine_layout
