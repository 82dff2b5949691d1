#pragma once

#include <QMetaType>

#include <cstdint>

// Kind of link to a machine, stored and passed as an integer. Scoped so that
// its SerialPort does not collide with the serial port worker class.
enum class ConnectionType : int32_t {
    USB = 0,
    WiFi = 1,
    SerialPort = 2,
    BlueTooth = 3,
};

Q_DECLARE_METATYPE(ConnectionType)

// The name written into log lines; "Unknown" outside the four kinds.
inline const char* connectionTypeName(ConnectionType type)
{
    switch (type) {
    case ConnectionType::USB:
        return "USB";
    case ConnectionType::WiFi:
        return "WiFi";
    case ConnectionType::SerialPort:
        return "SerialPort";
    case ConnectionType::BlueTooth:
        return "BlueTooth";
    }
    return "Unknown";
}
