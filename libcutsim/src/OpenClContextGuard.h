#pragma once
// Sets the thread's tool-map build context for the guard's lifetime and puts
// the previous one back when it ends, by return or by exception.
#include "cutsim/OpenClCacheContext.h"

namespace cutsim {

class OpenClContextGuard
{
public:
    OpenClContextGuard(int toolNumber, const char* partName, float length);
    ~OpenClContextGuard();
    OpenClContextGuard(const OpenClContextGuard&) = delete;
    OpenClContextGuard& operator=(const OpenClContextGuard&) = delete;

private:
    OpenClCacheContext saved_;
};

} // namespace cutsim
