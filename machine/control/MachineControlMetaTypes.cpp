#include "MachineControlMetaTypes.h"

#include "ConnectionState.h"
#include "MachineMetaTypes.h"
#include "MdiLogType.h"
#include "TransState.h"

void registerMachineMetaTypes()
{
    registerProtocolMetaTypes();
    qRegisterMetaType<ConnectionState>("ConnectionState");
    qRegisterMetaType<MdiLogType>("MdiLogType");
    registerTransStateMetaType();
}
