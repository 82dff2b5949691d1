#pragma once
// The texts and the look of a checked number field's finding, shared by
// UnitDoubleSpinBox and UnitSpinBox: "<label>: enter a value from <min> to
// <max>." and "<label>: enter a number.", shown as the property "invalid"
// (a red frame in the style sheet) and as the field's tool tip.
//
// The numbers are written in the C locale, like the machine checks' texts
// the same dialogs show.

#include <QString>

class QWidget;

namespace FieldFinding {

// The range the field asks for; an open end (the largest number the field
// holds) is left out of the text.
QString outOfRange(const QString& label, double minimum, double maximum, bool minimumOpen,
                   bool maximumOpen, int decimals);
QString notANumber(const QString& label);

// Marks `field` invalid with `finding` as its tool tip, or valid again with
// the tool tip it had before it was marked (kept in `ownToolTip`).
void show(QWidget* field, const QString& finding, QString& ownToolTip);

} // namespace FieldFinding
