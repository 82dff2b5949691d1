#pragma once
// The tool assembly of one sample against the Z dexels of one cutting
// task's rows: where a part's section meets material, the column's region
// gets the part's bit. The task alone owns those rows and their regions.

#include "simulation/CutSample.h"
#include "simulation/TriDexelStock.h"

#include <cstdint>

namespace tridexel {

// Rows [rowBegin, rowEnd) of the Z grid. Returns whether any region
// changed. Parts mark, they never cut.
bool markSampleCollisions(TriDexelStock& stock, const CutSample& sample, std::uint64_t rowBegin,
                          std::uint64_t rowEnd);

} // namespace tridexel
