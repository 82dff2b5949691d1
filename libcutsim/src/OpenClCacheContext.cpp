#include "libcutsim/src/OpenClContextGuard.h"

namespace cutsim {

// Constant-initialised, so users in other modules need no initialiser call.
thread_local OpenClCacheContext currentOpenClCacheContext{};

OpenClContextGuard::OpenClContextGuard(int toolNumber, const char* partName, float length)
    : saved_(currentOpenClCacheContext)
{
    currentOpenClCacheContext = {toolNumber, partName, length};
}

OpenClContextGuard::~OpenClContextGuard()
{
    currentOpenClCacheContext = saved_;
}

} // namespace cutsim
