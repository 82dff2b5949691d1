#pragma once
// Plates with shaped openings like a user's knob or flange: a round bore, a
// D-bore and a hexagonal bore through the plate, and a blind rectangular
// pocket with sharp corners, each wide enough for a 3.175 mm cutter. Built
// of square columns a cell wide (a column stands where its centre lies
// outside every opening), thinner than the default block so that the plate
// sits below its top. Written as a binary STL. What the relief road must
// cut down to the part's foot through the bores, and to the pocket's floor
// in it, wherever one of its cutters fits.

#include "tests/audit/OpeningPlateFamily.h"

#include <cstdint>
#include <string>

namespace audit {

OpeningPlate borePlate(std::uint32_t seed, const std::string& folder);

} // namespace audit
