#pragma once
// Which tool-map build is in progress on this thread. While the maps of one
// tool part are built, the library sets it to the tool's number, the part
// ("cutting_tool", "shank", "stop_collar" or "spindle") and, for a shank,
// the requested length, and restores the previous value afterwards, also
// when an error passes through. The library never reads it: it names the
// build to other code on the same thread.
#include "cutsim/Export.h"

namespace cutsim {

struct OpenClCacheContext
{
    int toolNumber = 0;
    const char* partName = nullptr;
    float length = 0.0f;
};

CUTSIM_EXPORT extern thread_local OpenClCacheContext currentOpenClCacheContext;

} // namespace cutsim
