#pragma once
// Placement and look of the labels that float inside the unit-aware spin
// boxes: the unit text at the right end of the field, the direction mark at
// its left end. Shared by UnitDoubleSpinBox and UnitSpinBox, which differ
// only in their field type and a few offsets.

#include <QString>

class QAbstractSpinBox;
class QEvent;
class QLabel;
class QObject;

namespace UnitFieldLabels {

// Moves `label` into `field` (so it floats over the field and the layout
// keeps only the field) at the right end: clear of the arrows when they are
// shown, never left of the frame, its text on the field text's baseline.
void placeUnitLabel(QAbstractSpinBox* field, QLabel* label, bool arrowsShown);

// Moves the direction mark into `field` at x, vertically centred plus the
// caller's extra offset; its visibility does not change.
void placeDirectionLabel(QAbstractSpinBox* field, QLabel* label, int x, int offset);

// The unit label's style for a focused or unfocused field.
QString unitLabelStyle(bool focused);

// Padding rule that keeps the field's text clear of a shown direction mark.
QString directionPadding(const char* selector, bool shown);

// True for a wheel event over a spin box that has no focus: the unit boxes
// swallow it, so scrolling a page never changes a value by accident.
bool isWheelWithoutFocus(QObject* watched, QEvent* event);

} // namespace UnitFieldLabels
