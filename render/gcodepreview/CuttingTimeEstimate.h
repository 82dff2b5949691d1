#pragma once
// The cutting time of a job's timed moves: cuts at their modal feed,
// rapids at the default feed, rotary moves at the rotary speed (the longer
// of linear and rotary time counts), in minutes inside, seconds out.

#include "render/gcodepreview/TimeSegment.h"

#include <cstdint>
#include <vector>

namespace Controller {

// When `lineAtSecond` is given it is emptied and element k becomes the
// line of the move cut during second k.
float estimateCuttingSeconds(const std::vector<TimeSegment>& segments, float defaultFeed,
                             float rotarySpeed, std::vector<std::int32_t>* lineAtSecond);

} // namespace Controller
