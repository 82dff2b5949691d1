#pragma once
// The names USB machines are listed under: the product text and six hex
// digits drawn from where the machine sits, so two machines of one product
// differ and one machine keeps its name from refresh to refresh.

#include "libusbport/QUsbDeviceInfo.h"
#include "machine/transport/DiscoveredDevice.h"

#include <QSet>
#include <QString>

class MachineController;

// A product text read from the machine: neither empty nor the text an
// unreadable one is given.
bool isNamedUsbProduct(const QString& product);

// The bytes the suffix is drawn from: vendor id and product id (high byte
// first), bus, port, then the port path as UTF-8.
QByteArray usbNameKey(const QUsbDeviceInfo& info);

// `base`, a hyphen and the low 24 bits of the key's CRC-32 in upper-case
// hex; one higher while the name is taken in `used`, which then holds it.
QString usbDisplayName(const QString& base, const QUsbDeviceInfo& info, QSet<QString>& used);

// The product name of the machine on the open USB link when `device` is that
// machine; empty otherwise.
QString connectedUsbProductName(const DiscoveredDevice& device, MachineController* controller);

// The machine interfaces with the strings read from them (opens each).
QList<QUsbDeviceInfo> usbDetailsLookupJob();
