#pragma once
// What a recommended cutter is for in a PCB project; the values are stored
// nowhere but stay fixed, as callers pass them around as integers.

enum class PCBToolRole : int {
    CopperIsolation = 0,
    SlotMilling = 1,
    SoldermaskRemoval = 2,
    HoleDrilling = 3,
    RegistrationPinDrilling = 4,
    OutlineCutting = 5,
};
