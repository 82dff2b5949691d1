/*
 * Builds the widgets of an override row and works out the value a step button leads to. The row is
 * wired to nothing here: the caller connects the controls, or names its slots after their object
 * names, and asks steppedOverride() on each click.
 */
#include "ui/device/popups/OverrideSliderRow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>

OverrideSliderRow buildOverrideSliderRow(QWidget* parent, int minimum, int maximum)
{
    OverrideSliderRow row;
    // Created without a parent, so the caller must add it to a layout of its own; the buttons and
    // slider belong to parent.
    row.layout = new QHBoxLayout;
    row.layout->setObjectName(QStringLiteral("horizontalLayout"));
    row.lessen = popupButton(parent, "pushButton_Lessen", QString(), 20);
    row.lessen->setFixedSize(20, 20);
    row.slider = new QSlider(Qt::Horizontal, parent);
    row.slider->setObjectName(QStringLiteral("horizontalSlider_ScaleRate"));
    // Set before the value, since a new QSlider ends at 99 and would cut 100 down.
    row.slider->setRange(minimum, maximum);
    // The popups open showing 100 %: "+" and "-" step from there until the
    // machine's first record moves the slider.
    row.slider->setValue(qBound(minimum, 100, maximum));
    row.add = popupButton(parent, "pushButton_Add", QString(), 20);
    row.add->setFixedSize(20, 20);
    row.layout->addWidget(row.lessen);
    row.layout->addWidget(row.slider, 1);
    row.layout->addWidget(row.add);
    return row;
}

QPushButton* popupButton(QWidget* parent, const char* objectName, const QString& text, int height)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    // Inside a QDialog push buttons are auto-default unless told otherwise, and Return would click
    // one.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFixedHeight(height);
    return button;
}

int steppedOverride(int value, int step, int minimum, int maximum)
{
    // With a range of 50 to 200, "-" turns 60 into 50 but gives -1 at 55; "+" turns 190 into 200
    // but gives -1 at 195. As -1 means no step, the range must not reach below zero.
    if (step < 0)
        return value >= minimum + 10 && value <= maximum + 10 ? value - 10 : -1;
    return value >= minimum - 10 && value <= maximum - 10 ? value + 10 : -1;
}
