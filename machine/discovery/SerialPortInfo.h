#pragma once
// One serial port as the serial port scanner lists it.

#include <QMetaType>

#include <cstdint>
#include <string>

struct SerialPortInfo
{
    std::string portName; // key of the scanner's port table
    std::string systemLocation;
    std::string description;
    std::string manufacturer;
    std::string serialNumber;
    // "0X" and four upper-case hexadecimal digits; empty for id 0.
    std::string vendorIdText;
    std::string productIdText;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    bool isBusy = false;
    bool isExcluded = false;
    bool isAvailable = true;
};

Q_DECLARE_METATYPE(SerialPortInfo)
