#pragma once
// The number texts of the V-carve form. Its fields are plain line edits:
// they show decimals in the user's locale (no group separators), accept
// either that locale's decimal separator or a point while typing, and one
// reader turns either form back into a number, so "0,2" typed under a
// comma-decimal locale and "0.2" both give 0.2.

#include <QString>

#include <optional>

class QLineEdit;

// The field takes signed decimals with one to three places.
void acceptDecimals(QLineEdit& field);
// Whole numbers of one to five digits without a leading zero (rates and
// speeds).
void acceptRate(QLineEdit& field);
// Whole numbers from 1 up without a leading zero (tool numbers).
void acceptToolNumber(QLineEdit& field);

// `value` with three places, in the user's locale, no group separators.
QString decimalText(double value);

// The number a text holds, with a point or the locale's separator; none for
// an empty or unreadable text (a sign or a separator alone, letters, ...).
std::optional<double> readDecimal(const QString& text);
// A whole number in base 10; none for an empty or unreadable text.
std::optional<int> readWhole(const QString& text);

// The 0 rule of the optional fields: an unreadable text counts as 0.
double decimalOrZero(const QString& text);
int wholeOrZero(const QString& text);

// `value` in its shortest form with up to six significant digits, in the
// user's locale, no group separators.
QString shortText(double value);
// A decimal text of the form ("0.1") in the user's locale ("0,1").
QString localeText(const char* decimal);
