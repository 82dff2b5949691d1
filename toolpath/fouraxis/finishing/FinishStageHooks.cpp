/*
 * Keeps one process-wide hook behind a mutex; installing swaps it and hands back the previous one.
 */
#include "toolpath/fouraxis/finishing/FinishStageHooks.h"

#include <mutex>
#include <utility>

namespace FourAxisFinishing {

namespace {

std::mutex& hookMutex()
{
    static std::mutex mutex;
    return mutex;
}

FinishExportHook& installedHook()
{
    static FinishExportHook hook;
    return hook;
}

} // namespace

FinishExportHook SetFinishExportHook(FinishExportHook hook)
{
    const std::lock_guard<std::mutex> lock(hookMutex());
    std::swap(installedHook(), hook);
    return hook;
}

void RunFinishExportHook(FourAxisContours::MdsLayerSet& connected)
{
    // Calling a copy after the mutex is released lets the hook itself call SetFinishExportHook
    // without deadlocking.
    FinishExportHook hook;
    {
        const std::lock_guard<std::mutex> lock(hookMutex());
        hook = installedHook();
    }
    if (hook)
        hook(connected);
}

} // namespace FourAxisFinishing
