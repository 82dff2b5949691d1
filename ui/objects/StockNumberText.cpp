#include "ui/objects/StockNumberText.h"

QString formatStockNumber(double value)
{
    // QString::number never follows the locale.
    return QString::number(value, 'g', 6);
}
