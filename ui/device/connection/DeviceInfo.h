#pragma once
// One entry of the device dialog's lists: a known machine, an attached USB
// machine or a serial port. A value type, copied freely between the lists.

#include "machine/transport/ConnectionType.h"

#include <QString>
#include <QtGlobal>

struct DeviceInfo
{
    // The IP address of a known machine, the USB device id, or the port name.
    QString strDevAddress;
    // The name shown in the row; the store's key for a known machine.
    QString strDeviceName;
    ConnectionType emConnType = ConnectionType::WiFi;
    // A machine is taken as busy until the network says otherwise.
    bool bBusy = true;
    // The background scan has heard the machine on the network.
    bool bFindInWifi = false;
    QString strDeviceState;
    // USB rows only: the attachment's port key (also the row's tool tip) and
    // its attachment number from the USB presence service.
    QString strUsbPortKey;
    quint64 nUsbPresenceId = 0;
};
