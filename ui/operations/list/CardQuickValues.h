#pragma once
// How the card's quick settings compare and read the values they edit.

#include <QList>

#include <cmath>

class UnitDoubleSpinBox;

// Numbers the user did not change compare equal.
inline bool sameNumber(double a, double b)
{
    return std::abs(a - b) <= 1e-9;
}

// The first entry of a per-stage list the panels show; an empty list shows
// `none` (0 for numbers, the unchecked switch for flags), so that showing it
// and reading it back find no difference.
template <typename T> T firstOr(const QList<T>& list, T none)
{
    return list.isEmpty() ? none : list.first();
}

// Sets up a checked depth or allowance field: 3 decimals, millimetres,
// the depth panel's range.
void setUpCardLength(UnitDoubleSpinBox* field, const QString& label);
// Shows a depth; the not-set marks show as "-".
void showCardDepth(UnitDoubleSpinBox* field, double depth);
// The field's number when it holds one the operation may take: not "-",
// no range finding. False leaves `value` alone.
bool cardLengthValue(UnitDoubleSpinBox* field, double& value);
