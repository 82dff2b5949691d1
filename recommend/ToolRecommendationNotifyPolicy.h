#pragma once
// How a failed recommendation reaches the user. Silent and Suppressed are
// treated alike everywhere.

#include <cstdint>

enum class ToolRecommendationNotifyPolicy : std::int32_t {
    Immediate = 0,  // a warning box at once
    Deferred = 1,   // collected by a session for one warning later
    Silent = 2,     // nothing shown, nothing collected
    Suppressed = 3, // same as Silent
};
