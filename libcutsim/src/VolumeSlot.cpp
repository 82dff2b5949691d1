#include "cutsim/VolumeSlot.h"
#include "libcutsim/src/VolumeSlotLock.h"

namespace cutsim {

namespace {

// The slot owns its record through this pointer; it lives as long as the
// process and nothing empties it on unloading.
CompressData* g_slot = nullptr;

} // namespace

CompressData* GetGlobalVolumeData()
{
    if (g_slot == nullptr)
        g_slot = new CompressData();
    return g_slot;
}

void CleanGlobalVolumeData()
{
    delete g_slot;
    g_slot = nullptr;
}

CompressData* DetachGlobalVolumeData()
{
    CompressData* record = g_slot;
    g_slot = nullptr;
    return record;
}

std::mutex& legacyDataMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace cutsim
