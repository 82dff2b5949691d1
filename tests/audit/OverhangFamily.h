#pragma once
// Reliefs with overhangs: mushroom-shaped parts, a cap wider than the stem
// it stands on, with nothing under the cap's overhang down to the base
// plate (even seeds) or to the part's foot (odd seeds: the stem stands on
// the stock's bottom). Written as STEP and as a binary STL beside it. A
// three-axis cutter comes at the part from above only: it cuts around the
// cap and never under it, and never through it to reach the stem.

#include "tests/audit/AuditFamilies.h"

#include <cstdint>
#include <string>

namespace audit {

FamilyPart overhangPart(std::uint32_t seed, const std::string& folder);

} // namespace audit
