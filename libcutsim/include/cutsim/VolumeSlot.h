#pragma once
// The process-wide slot that holds one milling run's data. A host calls
// these only while no session started from a file or from text is loading:
// they take no lock.
#include "cutsim/CompressData.h"
#include "cutsim/Export.h"

namespace cutsim {

// The slot's record, created empty first when the slot is empty. The slot
// keeps ownership.
CUTSIM_EXPORT CompressData* GetGlobalVolumeData();
// Destroys the slot's record, if any, and empties the slot.
CUTSIM_EXPORT void CleanGlobalVolumeData();
// Empties the slot and hands its record (or null) to the caller, who then
// deletes it.
CUTSIM_EXPORT CompressData* DetachGlobalVolumeData();

} // namespace cutsim
