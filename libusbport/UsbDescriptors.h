#pragma once

#include <libusb.h>

#include <QMap>
#include <QString>
#include <QVariant>

namespace usbport {

// Port numbers from the root hub, decimal, joined by "."; the device's own
// port number when libusb gives no chain.
QString portPathOf(libusb_device* dev);

// "bus 003 addr 007", "bus 003" for port 0, empty for bus 0.
QString locationText(quint8 bus, quint8 port);

// "Product (location)", or "USB Device (VID:vvvv PID:pppp)" without a product.
QString labelText(const QString& product, const QString& location, quint16 vid, quint16 pid);

// One string descriptor as Latin-1 text; empty when it cannot be read.
QString readStringDescriptor(libusb_device_handle* handle, quint8 index, int* error = nullptr);

// The bulk IN and OUT endpoint addresses of an interface setting (0 when
// missing; a later endpoint of one direction replaces an earlier one).
void bulkEndpointsOf(const libusb_interface_descriptor& setting, quint8& in, quint8& out);

// The nine raw descriptor values kept with a description.
QMap<QString, QVariant> rawDescriptorOf(const libusb_device_descriptor& device,
                                        const libusb_interface_descriptor& setting);

} // namespace usbport
