/*
 * Turns two sizes in MB into the gauge's text and percentage; the text keeps the reported figures
 * even where the share is capped.
 */
#include "ui/device/StorageUseReadOut.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

StorageUseReadOut storageUseReadOut(quint32 usedMb, quint32 totalMb)
{
    StorageUseReadOut readOut;
    if (totalMb == 0)
        return readOut;
    readOut.shown = true;
    const double used = usedMb / 1024.0;
    const double all = totalMb / 1024.0;
    readOut.text = QCoreApplication::translate("ControlWidgetDisplayPanel", "Storage:[") +
                   QString::number(used, 'f', 2) + QLatin1Char('/') + QString::number(all, 'f', 2) +
                   QStringLiteral("GB]");
    // The total is above 0 here. 1536 of 2048 MB gives "1.50/2.00GB" and 75.
    const double share = std::min(100.0, used / all * 100.0);
    readOut.percent = share > 0.0 ? static_cast<int>(std::floor(share + 0.5)) : 0;
    return readOut;
}
