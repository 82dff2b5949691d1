/*
 * Turns a reported model number into a code, a name and two layout sizes through plain switches,
 * keeping no state. The flags refine the result for number 1, so info.modelFlags must be filled in
 * before apply is called.
 */
#include "machine/protocol/MachineModelTable.h"

namespace machine_model {

int code(int modelNumber, int flags)
{
    switch (modelNumber) {
    case 1:
        // Bit 3 splits model number 1 into two codes: flags 9 give 4, flags 1 give 0. Both codes
        // have the same name.
        return (flags & 8) ? 4 : 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 5;
    case 6:
        return 6;
    default:
        return 7;
    }
}

QString name(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("QB1");
    case 1:
        return QStringLiteral("LK1");
    case 2:
        return QStringLiteral("OV1");
    case 3:
        return QStringLiteral("OV1Pro");
    case 4:
        return QStringLiteral("QB1");
    case 5:
        return QStringLiteral("DV1ATC");
    case 6:
        return QStringLiteral("DV1");
    default:
        return QStringLiteral("Unknown");
    }
}

void apply(int modelNumber, MachineInfo& info, MachineConfig& config)
{
    info.modelCode = code(modelNumber, info.modelFlags);
    switch (modelNumber) {
    case 1:
        info.modelFlagBit2 = (info.modelFlags & 4) != 0;
        config.fourAxisLayout1 = 330;
        // Bit 0 chooses the size: flags 5 give 18.5 and also set the bit 2 field above.
        config.fourAxisLayout3 = (info.modelFlags & 1) ? 18.5 : 7;
        break;
    case 2:
    case 5:
    case 6:
        config.fourAxisLayout1 = 300;
        config.fourAxisLayout3 = 56.5;
        break;
    case 3:
    case 4:
        config.fourAxisLayout1 = 200;
        config.fourAxisLayout3 = 7.5;
        break;
    default:
        break;
    }
}

} // namespace machine_model
