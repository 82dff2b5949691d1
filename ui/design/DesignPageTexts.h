#pragma once
// The texts of the project summary over the operation list: machine name,
// clamp list and stock sizes. Numbers are written in the shortest general
// form with up to six significant digits, whatever the locale.

#include <QList>
#include <QString>

struct StockInfo;

namespace DesignPageTexts {

// "Quenby", "Lisko", "Orvik", "Orvik Pro", "Pemmet" for 0 to 4, else "Other".
QString machineName(int machineType);
// "6mm, 8mm"; empty without clamps.
QString clampText(const QList<double>& diameters);

struct StockTexts
{
    QString sizes;
    QString shape; // translated; empty for a three-axis project
};
// "(X)100mm;(Y)100mm;(Z)20mm", or for a four-axis round bar
// "(X)100mm;(D)35mm" with the shape "RoundBar" (a four-axis block: "Square").
StockTexts stockTexts(const StockInfo& stock, bool fourAxis);

} // namespace DesignPageTexts
