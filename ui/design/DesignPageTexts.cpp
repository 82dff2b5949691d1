/*
 * Turns stored machine, clamp and stock values into the short texts of the project summary. Sizes
 * and clamps share one number format, so a change in shortNumber shows in both.
 */
#include "ui/design/DesignPageTexts.h"

#include "project/StockInfo.h"

#include <QCoreApplication>
#include <QStringList>

namespace DesignPageTexts {

namespace {

QString shortNumber(double value)
{
    // QString::number never uses the locale.
    return QString::number(value, 'g', 6);
}

QString millimetres(double value)
{
    return shortNumber(value) + QStringLiteral("mm");
}

} // namespace

QString machineName(int machineType)
{
    switch (machineType) {
    case 0:
        return QStringLiteral("Quenby");
    case 1:
        return QStringLiteral("Lisko");
    case 2:
        return QStringLiteral("Orvik");
    case 3:
        return QStringLiteral("Orvik Pro");
    case 4:
        return QStringLiteral("Pemmet");
    default:
        return QStringLiteral("Other");
    }
}

QString clampText(const QList<double>& diameters)
{
    QStringList parts;
    for (double diameter : diameters)
        parts << millimetres(diameter);
    return parts.join(QStringLiteral(", "));
}

StockTexts stockTexts(const StockInfo& stock, bool fourAxis)
{
    StockTexts texts;
    // Both conditions are needed: a round bar in a three-axis project falls through to the block
    // form with X, Y and Z, and its shape text stays empty.
    if (fourAxis && stock.StockShape == RoundBar) {
        texts.sizes = QStringLiteral("(X)") + millimetres(stock.length) + QStringLiteral(";(D)") +
                      millimetres(stock.diameter);
        // The page's translation context is named by hand, so the shape words must be kept under
        // that name in the translation files.
        texts.shape = QCoreApplication::translate("CutterPathDesignArea", "RoundBar");
        return texts;
    }
    texts.sizes = QStringLiteral("(X)") + millimetres(stock.length) + QStringLiteral(";(Y)") +
                  millimetres(stock.width) + QStringLiteral(";(Z)") + millimetres(stock.height);
    if (fourAxis)
        texts.shape = QCoreApplication::translate("CutterPathDesignArea", "Square");
    return texts;
}

} // namespace DesignPageTexts
