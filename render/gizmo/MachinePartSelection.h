#pragma once
// Which machine fixtures the gizmo collection shows around the stock and
// how the jaws sit: a plain record, copied whole.

#include <cstdint>

struct MachinePartSelection
{
    // 1 picks the second row of the bed plates' offsets.
    std::int32_t variant = 0;
    bool showLskT = false;
    bool showLskL = false;
    bool showLiskoT = false;
    bool showLiskoL = false;
    bool show4LskT = false;
    bool show4LskR = false;
    bool show4LskL = false;
    bool showLisko4R = false;
    bool showClaw0 = false;
    bool showClaw1 = false;
    bool showClaw2 = false;
    bool showClaw3 = false;
    // The second set of jaw offsets.
    bool jawsAlternate = false;
    // 0, 1 or 2 choose the jaw and fourth-axis offsets; others add nothing.
    std::int32_t jawType = -1;
    // Shifts the jaws and the fourth-axis parts along the reference X axis.
    float jawOffset = 0.0f;
    // Kept with the record; placement does not read it.
    float reserved = 0.0f;

    // What the collection shows once the fixtures are switched on: the
    // four-axis bed plate, tailstock, unit and all four jaws.
    static MachinePartSelection enabledDefault();
};

static_assert(sizeof(MachinePartSelection) == 32, "the selection record is copied whole");
