#pragma once
// Serialises every hand-over of the process-wide slot's record to a
// session, the loading of a file or text into the slot included.
#include <mutex>

namespace cutsim {

std::mutex& legacyDataMutex();

} // namespace cutsim
