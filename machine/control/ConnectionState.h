#pragma once

#include <QMetaType>

// The state of the link to the machine, as the connection manager reports it.
enum ConnectionState : int {
    StateConnecting = 2,             // open begins
    StateConnected = 3,              // open succeeded
    StateConnectFailed = 4,          // open failed outside a reconnection
    StateReconnecting = 5,           // a reconnect attempt begins
    StateReconnectAttemptFailed = 7, // a reconnect attempt failed (the last one too, before 8)
    StateReconnectFailed = 8,        // the last reconnect attempt failed
    StateDeviceRemoved = 10,         // the device was removed
};

Q_DECLARE_METATYPE(ConnectionState)
