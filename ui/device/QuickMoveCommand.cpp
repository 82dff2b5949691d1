#include "ui/device/QuickMoveCommand.h"

#include "machine/protocol/CommandNumberText.h"

QString quickMoveCommand(QuickMoveType target, const MachineConfig& machine,
                         const QuickMoveProgramExtent& program)
{
    switch (target) {
    case QuickMoveType::Clearance:
        return QStringLiteral("M496.1");
    case QuickMoveType::WorkOrigin:
        return QStringLiteral("M496.2");
    case QuickMoveType::Anchor1:
        return QStringLiteral("M496.3");
    case QuickMoveType::Anchor2:
        return QStringLiteral("M496.4");
    case QuickMoveType::PathOrigin: {
        // Without a program the extent is all zeros: the origin of nothing
        // would send the machine to the work origin's corner.
        if (!(program.xmin < program.xmax && program.ymin < program.ymax))
            return QString();
        if (!(machine.worksizeX >= program.xmin && machine.worksizeY >= program.ymin))
            return QString();
        return QString::fromStdString("M496.5 X" + command_number::fixedDecimals(program.xmin, 6) +
                                      " Y" + command_number::fixedDecimals(program.ymin, 6));
    }
    }
    return QString();
}
