#pragma once
// The machine's fixed positions the "QuickMove..." menu sends it to, and
// the command line of each.

#include "machine/protocol/MachineConfig.h"

#include <QString>

enum class QuickMoveType {
    Clearance = 0,
    WorkOrigin = 1,
    PathOrigin = 2,
    Anchor1 = 3,
    Anchor2 = 4
};

// The loaded program's extent on the table, in millimetres.
struct QuickMoveProgramExtent
{
    double xmin = 0;
    double ymin = 0;
    double xmax = 0;
    double ymax = 0;
};

// The command of a quick move; empty when there is nothing to send: the
// program's origin without a program (no extent) or beyond the machine's
// work size. The numbers are written the same under every locale.
QString quickMoveCommand(QuickMoveType target, const MachineConfig& machine,
                         const QuickMoveProgramExtent& program);
