/*
 * Registers the machine's signal value types by name, so that queued connections can copy them
 * between threads; it must run before the first such delivery.
 */
#include "MachineMetaTypes.h"

#include "CNCState.h"
#include "CNCStatus.h"
#include "ConnectionState.h"
#include "MdiLogType.h"
#include "TransState.h"

void registerMachineMetaTypes()
{
    qRegisterMetaType<CNCStatus>("CNCStatus");
    qRegisterMetaType<CNCState>("CNCState");
    qRegisterMetaType<SpindleState>("SpindleState");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<ConnectionState>("ConnectionState");
    qRegisterMetaType<MdiLogType>("MdiLogType");
    registerTransStateMetaType();
}
