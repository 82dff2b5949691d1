#pragma once
// A stock size as the stock summaries write it: printf's %g with six
// significant digits (100, 12.5, 1.23457e+06), in the C locale whatever the
// user's, so the summary reads the same on every machine.

#include <QString>

QString formatStockNumber(double value);
