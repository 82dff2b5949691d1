#include "ui/device/WorkOriginCommand.h"

#include <cmath>

QString workOriginCommand(int anchorIndex, double x, double y, const CNCStatus& status)
{
    const MachineConfig& config = status.config;
    double baseX = config.anchor1X;
    double baseY = config.anchor1Y;
    switch (anchorIndex) {
    case 2:
        baseX += config.anchor2OffsetX;
        baseY += config.anchor2OffsetY;
        break;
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
    const double originX = baseX + x;
    const double originY = baseY + y;
    if (!std::isfinite(originX) || !std::isfinite(originY))
        return QString();
    return QStringLiteral("G10L2P0X%1Y%2")
        .arg(QString::number(originX, 'f', 3), QString::number(originY, 'f', 3));
}
