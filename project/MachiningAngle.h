#pragma once
// The sides a project machines, each with its own work coordinate system:
// the keys of the project's coordinate-system map.

#include <cstdint>

enum MachiningAngle : int32_t {
    MachiningTop = 0,
    MachiningBottom = 1,
    MachiningFront = 2,
    MachiningBack = 3,
};
