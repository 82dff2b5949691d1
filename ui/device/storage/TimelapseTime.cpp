/*
 * Stateless arithmetic that turns milliseconds into clock text and slider positions into jumps and
 * times.
 */
#include "ui/device/storage/TimelapseTime.h"

#include <cmath>

QString formatTime(int ms)
{
    const int hours = ms / 3600000;
    const int minutes = ((ms / 1000) % 3600) / 60;
    const int seconds = (ms / 1000) % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

int TimelapseSlider::valueAtPress(int minimum, int maximum, double x, int width)
{
    if (width <= 0)
        return minimum;
    // Multiplying before the integer division keeps the fraction: x 200 of width 800 on 0 to 1000
    // gives 250.
    return minimum + (maximum - minimum) * int(std::lround(x)) / width;
}

int TimelapseSlider::jumpForward(int value)
{
    return value < 800 ? value + 200 : kSteps;
}

int TimelapseSlider::jumpBack(int value)
{
    // 201 goes to 1, and 200 or less to 0.
    return value >= 201 ? value - 200 : 0;
}

int TimelapseSlider::timeAt(int durationMs, int value)
{
    return int(float(durationMs) * (float(value) / float(kSteps)));
}
