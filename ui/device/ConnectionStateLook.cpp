/*
 * Turns a connection state, and what the link's last attempt found, into translated text for the
 * user. failureMessage() is the entry for the failure box: it filters out states that are not
 * final, then tries the ambiguous USB case, then hands over to the connect or the reconnect text.
 * Nothing is stored; the link is asked anew on each call, and a null controller leads to the
 * general advice.
 */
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
    // Both states read the same here, but failureMessage() gives a text for StateReconnectFailed
    // alone, since after a failed single attempt more may follow.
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
    // The order matters: the link and the stream are tested for null before they are used, and a
    // link of another type never reports an ambiguous match.
    return link && link->currentConnectionType() == ConnectionType::USB && link->usbStream() &&
           link->usbStream()->isAmbiguousMatch();
}

QString ConnectionStateLook::failureMessage(ConnectionState state,
                                            const MachineController* controller)
{
    if (state != StateConnectFailed && state != StateReconnectFailed)
        return QString();
    // Comes before the other texts because they advise on address and network, which does not help
    // when several USB devices match.
    if (ambiguousUsbLink(controller))
        return tr("Unable to uniquely identify the USB device. Multiple devices match the "
                  "selected entry.");
    if (state == StateConnectFailed)
        return connectFailureMessage(controller);
    return reconnectFailureMessage(controller);
}

QString ConnectionStateLook::connectFailureMessage(const MachineController* controller)
{
    const ConnectionManager* link = controller ? controller->connectionManager() : nullptr;
    // Over the network the try knows the address it found nothing at; a
    // USB or serial port that did not open has no address to name.
    if (link && link->currentConnectionType() == ConnectionType::WiFi &&
        link->lastAttemptFailure() == ConnectionManager::AttemptFailure::NothingAccepts)
        return tr("Failed to connect to the device: nothing accepts a connection at %1. "
                  "Please check that the device is powered on and online, the IP address is "
                  "correct, and the network is reachable, then try again.")
            .arg(QString::fromStdString(link->lastAttemptAddress()));
    // Also reached without a controller or link, and over WiFi when the attempt failed for a
    // reason other than NothingAccepts.
    return tr("Failed to connect to the device. Please check that the device is powered "
              "on and online, the IP address is correct, and the network is reachable, "
              "then try again.");
}

QString ConnectionStateLook::reconnectFailureMessage(const MachineController* controller)
{
    const QString given = tr("Failed to reconnect to the device after multiple attempts.");
    const ConnectionManager* link = controller ? controller->connectionManager() : nullptr;
    // Without a link the finding is None, which passes both tests below and ends at the general
    // advice; the empty address is then not used.
    const ConnectionManager::AttemptFailure found =
        link ? link->lastAttemptFailure() : ConnectionManager::AttemptFailure::None;
    const QString address = link ? QString::fromStdString(link->lastAttemptAddress()) : QString();
    // What the last try found says more than a list of what might be wrong:
    // an address that accepts a connection is reachable and right.
    if (found == ConnectionManager::AttemptFailure::NoMachineAnswers)
        return given + QLatin1Char(' ') +
               tr("%1 accepts the connection, but no machine answers there: the machine may "
                  "be restarting. Check that it is switched on and has finished starting, then "
                  "try connecting again.")
                   .arg(address);
    if (found == ConnectionManager::AttemptFailure::NothingAccepts)
        return given + QLatin1Char(' ') +
               tr("Nothing accepts a connection at %1. Please check that the device is powered "
                  "on and online, the IP address is correct, and the network is reachable, "
                  "then try connecting again.")
                   .arg(address);
    return given + QLatin1Char(' ') +
           tr("Please check that the device is powered on and online, the IP address is "
              "correct, and the network is reachable, then try connecting again.");
}
