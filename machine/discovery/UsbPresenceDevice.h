#pragma once
// One attached machine interface as the USB presence service sees it.

#include "libusbport/QUsbDeviceInfo.h"

#include <QString>
#include <QtGlobal>

struct UsbPresenceDevice
{
    // The bus number in decimal, ":" and the port path; identifies the
    // attachment.
    QString portKey;
    // Drawn from the service's counter when the entry was new or changed,
    // kept while the same device stays; 0 in a scan not merged yet.
    qint64 generation = 0;
    // "Unknown USB Device" as product until details are merged.
    QUsbDeviceInfo info;
    // The device address libusb gave at the scan.
    quint8 deviceAddress = 0;
};
