#pragma once
// The basic profile of an ISO metric thread: between its major and minor
// diameters lie 5/8 of the sharp V's height on each side, 1.0825 x pitch
// across. A thread and the teeth of the mill that cuts it share it.

namespace ThreadProfile {

// The basic minor diameter of a thread of `major` diameter and `pitch`.
inline double metricMinorDiameter(double major, double pitch)
{
    return major - 1.0825 * pitch;
}

} // namespace ThreadProfile
