/*
 * Sums the time of the moves one after another in minutes and returns it in seconds. The same
 * running total drives the per-second line table, so the table follows the order of the segments.
 */
#include "render/gcodepreview/CuttingTimeEstimate.h"

#include <algorithm>
#include <cmath>

namespace Controller {

float estimateCuttingSeconds(const std::vector<TimeSegment>& segments, float defaultFeed,
                             float rotarySpeed, std::vector<std::int32_t>* lineAtSecond)
{
    if (lineAtSecond)
        lineAtSecond->clear();
    double total = 0.0;
    for (const TimeSegment& s : segments) {
        const double feed = s.feed > 0.0f ? s.feed : defaultFeed;
        const double linear = s.distance > 0.0f ? s.distance / feed : 0.0;
        const double t =
            (s.rotary > 0.0f ? std::max(linear, static_cast<double>(s.rotary) / rotarySpeed)
                             : linear) +
            static_cast<double>(s.dwell) / 60.0;
        total += t;
        if (lineAtSecond && t > 0.0) {
            // The table grows to the running total rounded up: 1.5 s gives two entries, and a next
            // move ending at 2.0 s adds none. The 1e-9 stops rounding noise just above a whole
            // second from adding an entry.
            const double k = std::ceil(std::max(total * 60.0 - 1e-9, 0.0));
            while (static_cast<double>(lineAtSecond->size()) < k)
                lineAtSecond->push_back(s.line);
        }
    }
    return segments.empty() ? 0.0f : static_cast<float>(total * 60.0);
}

} // namespace Controller
