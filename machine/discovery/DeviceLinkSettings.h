#pragma once
// The ports, the broadcast address and the times of the machines' network
// side and of the device list that follows them, in one place so tests can
// aim the queries at loopback with ephemeral ports and short waits.

#include <QHostAddress>
#include <QtGlobal>

struct DeviceLinkSettings
{
    // Where the host listens for announcements and query replies; 0 lets
    // the system choose (tests).
    quint16 localPort = 3333;
    // The address the announcement socket binds; any (both stacks) in the
    // program, loopback in tests.
    QHostAddress listenAddress = QHostAddress(QHostAddress::Any);
    // Where the machines take the name query.
    quint16 queryPort = 2222;
    QHostAddress broadcastAddress = QHostAddress(QHostAddress::Broadcast);

    int resolveTimeoutMs = 3000;
    int discoveryMs = 3000;
    int wirelessScanMs = 4000;
    int queryResendMs = 800;
    int closingPollMs = 100;
    int refreshIntervalMs = 10000;
    int usbDetailFirstMs = 150;
    int usbDetailSecondMs = 500;

    // What the program's own device list starts from; a test of the whole
    // window aims it at loopback before the list is made.
    static DeviceLinkSettings& programDefaults()
    {
        static DeviceLinkSettings settings;
        return settings;
    }
};
