/*
 * Adds the given offset to the machine coordinates of the chosen anchor and formats the sum as a
 * G10 line, or as nothing when a sum is not finite.
 */
#include "ui/device/WorkOriginCommand.h"

#include <cmath>

bool workOriginPoint(int anchorIndex, double x, double y, const CNCStatus& status, double& originX,
                     double& originY)
{
    const MachineConfig& config = status.config;
    double baseX = config.anchor1X;
    double baseY = config.anchor1Y;
    switch (anchorIndex) {
    case 2:
        baseX += config.anchor2OffsetX;
        baseY += config.anchor2OffsetY;
        break;
    // The machine position replaces anchor 1 here instead of adding to it: with machinePos.x at
    // -50 and x at 10, originX is -40 whatever anchor1X holds.
    case 3:
        baseX = status.machinePos.x;
        baseY = status.machinePos.y;
        break;
    case 4:
        baseX += config.rotationOffsetX;
        baseY += config.rotationOffsetY;
        break;
    default:
        break;
    }
    originX = baseX + x;
    originY = baseY + y;
    return std::isfinite(originX) && std::isfinite(originY);
}

QString workOriginCommand(int anchorIndex, double x, double y, const CNCStatus& status)
{
    double originX = 0;
    double originY = 0;
    if (!workOriginPoint(anchorIndex, x, y, status, originX, originY))
        return QString();
    return QStringLiteral("G10L2P0X%1Y%2")
        .arg(QString::number(originX, 'f', 3), QString::number(originY, 'f', 3));
}
