#pragma once
// One attached machine interface as the USB presence service sees it.

#include "libusbport/QUsbDeviceInfo.h"

#include <QString>
#include <QtGlobal>

struct UsbPresenceDevice
{
    // "bus:port path"; identifies the attachment.
    QString portKey;
    // Drawn anew each time a device shows up at a port or changes there,
    // kept while the same device stays.
    quint64 presenceId = 0;
    // "Unknown USB Device" as product until details are merged.
    QUsbDeviceInfo info;
};
