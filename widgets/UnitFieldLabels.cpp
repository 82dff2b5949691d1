/*
 * Computes where the floating labels sit and builds the style strings for them. Both placing
 * functions first size the label and make it a child of the field, then centre it in the field's
 * contents rectangle and correct for the two fonts. No state is kept here, so a label stays put
 * until a caller places it again.
 */
#include "widgets/UnitFieldLabels.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace UnitFieldLabels {

namespace {

void adoptInto(QAbstractSpinBox* field, QLabel* label)
{
    // The callers read the label's width and height right after this, so its size has to fit the
    // current text first.
    label->adjustSize();
    // QWidget::setParent hides the widget and moves it to the origin, so it is skipped for a label
    // already inside the field.
    if (label->parentWidget() != field)
        label->setParent(field);
}

int baselineShift(const QAbstractSpinBox* field, const QLabel* label)
{
    // Positive moves the label down: ascents of 15 and 12 give 3 pixels.
    return QFontMetrics(field->font()).ascent() - QFontMetrics(label->font()).ascent();
}

} // namespace

void placeUnitLabel(QAbstractSpinBox* field, QLabel* label, bool arrowsShown)
{
    adoptInto(field, label);
    const QRect contents = field->contentsRect();
    const int frame = field->style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth);
    const int inset = arrowsShown ? 25 : 13;
    // With contents 120 wide and a label of 20, x is 75 beside arrows and 87 without; at 40 wide
    // the arrow case gives -5, so the frame width wins.
    const int x = std::max(frame, contents.width() - label->width() - inset);
    const int y = (contents.height() - label->height()) / 2 + baselineShift(field, label);
    label->move(x, y);
    label->show();
    label->raise();
}

void placeDirectionLabel(QAbstractSpinBox* field, QLabel* label, int x, int offset)
{
    adoptInto(field, label);
    const QRect contents = field->contentsRect();
    const int y = (contents.height() - label->height()) / 2 + offset + baselineShift(field, label);
    label->move(x, y);
    label->raise();
}

QString unitLabelStyle(bool focused)
{
    return QStringLiteral("   color: %1; background: transparent;border: none; padding: 0; "
                          "margin: 0;font-size: 13px; font-style: normal; font-weight: 500; "
                          "line-height: normal;")
        .arg(focused ? QStringLiteral("#666769") : QStringLiteral("#A4A7AB"));
}

QString directionPadding(const char* selector, bool shown)
{
    return QStringLiteral("%1 { padding-left: %2px; }")
        .arg(QLatin1String(selector))
        .arg(shown ? 30 : 0);
}

bool isWheelWithoutFocus(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* box = qobject_cast<QAbstractSpinBox*>(watched);
    return box && !box->hasFocus();
}

} // namespace UnitFieldLabels
