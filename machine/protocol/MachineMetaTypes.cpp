#include "MachineMetaTypes.h"

#include "CNCState.h"
#include "CNCStatus.h"

void registerProtocolMetaTypes()
{
    qRegisterMetaType<CNCStatus>("CNCStatus");
    qRegisterMetaType<CNCState>("CNCState");
    qRegisterMetaType<SpindleState>("SpindleState");
    qRegisterMetaType<std::string>("std::string");
}
