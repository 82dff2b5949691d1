/*
 * Builds two multi-line texts from values the caller passes in; nothing is read from widgets or
 * stored.
 */
#include "ui/objects/StockPanelSummaries.h"

#include "ui/objects/StockNumberText.h"

#include <QStringList>

namespace StockPanelSummaries {

QString device(const QString& machine, const QList<QString>& checkedCollets, int colletCount)
{
    QString text = QStringLiteral("Device Model : ") + machine + QLatin1Char('\n') +
                   QStringLiteral("Spindle Collet Diameter : ");
    // Five collets do not fit behind the caption.
    if (checkedCollets.size() == colletCount)
        text += QStringLiteral("\n\t");
    // The separator follows the last collet too: 4mm and 6mm give "4mm; 6mm; ".
    for (const QString& collet : checkedCollets)
        text += collet + QStringLiteral("; ");
    return text;
}

QString stock(const QStringList& materialLevels, const QString& shapeName, StockShapeType shape,
              double length, double width, double height, double diameter)
{
    const auto mm = [](double value) { return formatStockNumber(value) + QStringLiteral("mm"); };
    QString size = QStringLiteral("X:") + mm(length) + QStringLiteral(",  ");
    // Any shape but Square is written as a bar, and the sizes it does not use are ignored. A block
    // of 100, 50 and 12.5 gives X:100mm,  Y:50mm,  Z:12.5mm.
    if (shape == Square)
        size += QStringLiteral("Y:") + mm(width) + QStringLiteral(",  ") + QStringLiteral("Z:") +
                mm(height);
    else
        size += QStringLiteral("D:") + mm(diameter);
    // An empty level still gets its separator, so the levels keep their places.
    return QStringLiteral("Material: ") + materialLevels.join(QStringLiteral(" | ")) +
           QLatin1Char('\n') + QStringLiteral("Shape: ") + shapeName + QLatin1Char('\n') +
           QStringLiteral("Size: ") + size;
}

} // namespace StockPanelSummaries
