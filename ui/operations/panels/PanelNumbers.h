#pragma once
// How the panels set up their number fields and move numbers between a
// field and an operation: every field is checked (nothing is clamped
// silently), and a number crosses as the field's C-locale text, so that the
// operation stores what the panel shows whatever the user's locale.

#include <QString>
#include <QStringList>

class QWidget;
class UnitDoubleSpinBox;

// Decimals and range of a checked field named `label`; the unit stays mm.
void setUpNumberField(UnitDoubleSpinBox* field, const QString& label, int decimals, double minimum,
                      double maximum, bool allowNegative = true);
// A checked field without a range of its own (it still reports a text that
// is no number).
void setUpNumberField(UnitDoubleSpinBox* field, const QString& label);

// Fixed notation, C locale.
QString fixedText(double value, int decimals = 3);
// The field's number as it shows it (rounded to its decimals).
double fieldNumber(const UnitDoubleSpinBox* field);

// The findings of every number field under `dialog` that is in use: a field
// hidden by its panel's layout or disabled passes its value through
// unchecked, while a folded panel's fields count (folding hides the body,
// not the values).
QStringList panelErrors(QWidget* dialog);
