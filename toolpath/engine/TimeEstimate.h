#pragma once
// The machining-time estimate of a pass list: cutting runs at the feed,
// vertical moves at the plunge feed, lifts and travels at the rapid speed
// (the record's maxFeedRate), all per minute. A speed that is not a
// positive finite number times nothing: its terms add no time, so a record
// without feeds never yields an infinite estimate.

#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathVertex.h"

#include <vector>

namespace OffsetEngine {

// Seconds; 0 for fewer than two vertices. Every cutting length is timed,
// also the single cut after an opening rapid.
double estimateProcessingTime(const std::vector<PathVertex>& vertices, const ContourParam& param);

} // namespace OffsetEngine
