#pragma once
// The one-look summaries the stock panel shows in place of a folded section.

#include "project/StockShapeType.h"

#include <QList>
#include <QString>

namespace StockPanelSummaries {

// "Device Model : " the machine, then the checked collet texts; with all
// five checked they go on a line of their own, indented.
QString device(const QString& machine, const QList<QString>& checkedCollets, int colletCount);

// Material levels, shape name and sizes over three lines; a round bar shows
// its length and diameter, a block its three sides.
QString stock(const QStringList& materialLevels, const QString& shapeName, StockShapeType shape,
              double length, double width, double height, double diameter);

} // namespace StockPanelSummaries
