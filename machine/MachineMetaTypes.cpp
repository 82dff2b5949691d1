#include "MachineMetaTypes.h"

#include "CNCState.h"
#include "CNCStatus.h"

void registerMachineMetaTypes()
{
    qRegisterMetaType<CNCStatus>("CNCStatus");
    qRegisterMetaType<CNCState>("CNCState");
    qRegisterMetaType<SpindleState>("SpindleState");
    qRegisterMetaType<std::string>("std::string");
}
