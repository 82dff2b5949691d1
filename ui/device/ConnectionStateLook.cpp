#include "ui/device/ConnectionStateLook.h"

#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/transport/ConnectionType.h"
#include "machine/transport/USBStream.h"

QString ConnectionStateLook::stateWord(ConnectionState state)
{
    switch (state) {
    case StateConnecting:
        return tr("Connecting...");
    case StateConnectFailed:
        return tr("Connect Failed!");
    case StateReconnecting:
        return tr("Reconnecting...");
    case StateReconnectAttemptFailed:
    case StateReconnectFailed:
        return tr("Reconnect Failed.");
    default:
        return QString();
    }
}

bool ConnectionStateLook::ambiguousUsbLink(const MachineController* controller)
{
    const ConnectionManager* link = controller ? controller->connectionManager() : nullptr;
    return link && link->currentConnectionType() == ConnectionType::USB && link->usbStream() &&
           link->usbStream()->isAmbiguousMatch();
}

QString ConnectionStateLook::failureMessage(ConnectionState state,
                                            const MachineController* controller)
{
    if (state != StateConnectFailed && state != StateReconnectFailed)
        return QString();
    if (ambiguousUsbLink(controller))
        return tr("Unable to uniquely identify the USB device. Multiple devices match the "
                  "selected entry.");
    if (state == StateConnectFailed)
        return tr("Failed to connect to the device. Please check that the device is powered "
                  "on and online, the IP address is correct, and the network is reachable, "
                  "then try again.");
    return tr("Failed to reconnect to the device after multiple attempts. Please check "
              "that the device is powered on and online, the IP address is correct, and "
              "the network is reachable, then try connecting again.");
}
