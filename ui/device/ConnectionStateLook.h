#pragma once
// What the Device page says of its link's states: the word on the identity
// panel while a link is made, retried or lost, and the box that tells why
// a connection or reconnection failed. A USB entry that several devices
// match is told as such, instead of the network advice.

#include "machine/control/ConnectionState.h"

#include <QCoreApplication>
#include <QString>

class MachineController;

class ConnectionStateLook
{
    // The page's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(ControlWidget)

public:
    // The identity panel's word for `state`; empty where the panel shows
    // the machine instead (connected, removed).
    static QString stateWord(ConnectionState state);
    // The message of the failure box after `state`; empty unless the state
    // ends the attempts (connect failed, reconnect failed).
    static QString failureMessage(ConnectionState state, const MachineController* controller);
    // After the last reconnection attempt: what that attempt found at the
    // address (nothing accepting, or no machine answering), else the list
    // of what to check.
    static QString reconnectFailureMessage(const MachineController* controller);
    // After a first connection failed: the network address where nothing
    // accepted it, else the list of what to check.
    static QString connectFailureMessage(const MachineController* controller);
    // The USB entry picked matched more than one device.
    static bool ambiguousUsbLink(const MachineController* controller);
};
