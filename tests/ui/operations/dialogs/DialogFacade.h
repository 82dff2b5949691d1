#pragma once
// The facade the operation dialogs are handed in these tests, as the Design
// page hands them its own: the process's one facade. A fixture that starts
// it afresh holds a FreshFacadeState ahead of its dialogs. Links workspace.

#include "workspace/Interaction.h"

inline Interaction& dialogFacade()
{
    return *Interaction::getInstance();
}
