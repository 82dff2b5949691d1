#pragma once
// The machine model value that the machine status carries: -1 before the
// controller has reported its model, 0 to 7 the models.

enum MachineType : int {
    MachineTypeNone = -1,
    MachineTypeQuenby = 0,
    MachineTypeLisko = 1,
    MachineTypeOrvik = 2,
    MachineTypeOrvikPro = 3,
    MachineTypeQuenbySecond = 4,
    MachineTypeDalvoAtc = 5,
    MachineTypeDalvo = 6,
    MachineTypeUnknown = 7,
};
