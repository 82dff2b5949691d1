#pragma once
// The override row the feed and spindle popups share: "-", a slider and
// "+", and the rules of the two buttons (a step of 10 that stops at the
// range ends, a value set by dragging moving by 10 from where it is).

#include <QString>

class QHBoxLayout;
class QPushButton;
class QSlider;
class QWidget;

struct OverrideSliderRow
{
    QHBoxLayout* layout = nullptr;
    QPushButton* lessen = nullptr;
    QSlider* slider = nullptr;
    QPushButton* add = nullptr;
};

// Builds the row with the popups' object names; `minimum` and `maximum`
// are the slider's range.
OverrideSliderRow buildOverrideSliderRow(QWidget* parent, int minimum, int maximum);
// A plain push button that never takes Return as its default.
QPushButton* popupButton(QWidget* parent, const char* objectName, const QString& text, int height);
// The new value of "-" (`step` < 0) or "+" from `value`, or -1 when the
// button does nothing there: it only moves while the whole step stays
// within the range's reach (`minimum` + 10 to `maximum` + 10 for "-").
int steppedOverride(int value, int step, int minimum, int maximum);
