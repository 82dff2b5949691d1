#pragma once
// The stock as the registration pin rule sees it: a rectangle centred on
// the origin and the height of the pin circles, or the reason there is none.

#include <QString>

#include <limits>

struct PCBRegistrationPinStockFrame
{
    bool valid = false;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double pinZ = std::numeric_limits<double>::quiet_NaN();
    QString message;
};
