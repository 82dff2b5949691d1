/*
 * Gathers the registrations in one call, leaving the protocol's types and the transfer state to
 * their own helpers and naming the other three to Qt directly.
 */
#include "machine/control/MachineControlMetaTypes.h"

#include "machine/control/ConnectionState.h"
#include "machine/control/MdiLogType.h"
#include "machine/protocol/MachineMetaTypes.h"
#include "machine/transport/ConnectionType.h"
#include "machine/transport/TransState.h"

void registerMachineMetaTypes()
{
    registerProtocolMetaTypes();
    qRegisterMetaType<ConnectionState>("ConnectionState");
    qRegisterMetaType<ConnectionType>("ConnectionType");
    qRegisterMetaType<MdiLogType>("MdiLogType");
    registerTransStateMetaType();
}
