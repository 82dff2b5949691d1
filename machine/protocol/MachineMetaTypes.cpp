/*
 * Registers the types by name at run time, which queued signal connections need to copy arguments
 * between threads.
 */
#include "machine/protocol/MachineMetaTypes.h"

#include "machine/protocol/CNCState.h"
#include "machine/protocol/CNCStatus.h"

void registerProtocolMetaTypes()
{
    qRegisterMetaType<CNCStatus>("CNCStatus");
    qRegisterMetaType<CNCState>("CNCState");
    qRegisterMetaType<SpindleState>("SpindleState");
    qRegisterMetaType<std::string>("std::string");
}
