#pragma once
// The timelapse dialog's arithmetic: times as text and the slider's
// 0 to 1000 steps.

#include <QString>

// "hh:mm:ss", hours not limited to two digits.
QString formatTime(int ms);

namespace TimelapseSlider {

constexpr int kSteps = 1000;

// The value a press at `x` on a slider `width` pixels wide sets.
int valueAtPress(int minimum, int maximum, double x, int width);
// One jump forward or back: 200 steps, stopping at the ends.
int jumpForward(int value);
int jumpBack(int value);
// The playing time at `value` of a `durationMs` video.
int timeAt(int durationMs, int value);

} // namespace TimelapseSlider
