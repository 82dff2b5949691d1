#include "ui/device/connection/DeviceListOrdering.h"

bool lessByDeviceName(const DeviceInfo& a, const DeviceInfo& b)
{
    return a.strDeviceName < b.strDeviceName;
}

bool lessByDeviceAddress(const DiscoveredDevice& a, const DiscoveredDevice& b)
{
    // std::string compares as unsigned bytes through char_traits<char>.
    return a.address < b.address;
}

int connectionTypeRank(ConnectionType type)
{
    switch (type) {
    case ConnectionType::USB:
        return 0;
    case ConnectionType::SerialPort:
        return 1;
    case ConnectionType::WiFi:
        return 2;
    case ConnectionType::BlueTooth:
        return 3;
    }
    return 99;
}

bool lessByTypeThenName(const DeviceInfo& a, const DeviceInfo& b)
{
    const int rankA = connectionTypeRank(a.emConnType);
    const int rankB = connectionTypeRank(b.emConnType);
    if (rankA != rankB)
        return rankA < rankB;
    return lessByDeviceName(a, b);
}
