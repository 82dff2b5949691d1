#pragma once

// The side of a board a PCB step works on.
enum class PCBExecutionSide : int {
    Unassigned = 0,
    Top = 1,
    Bottom = 2,
};
