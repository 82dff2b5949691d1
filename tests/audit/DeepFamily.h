#pragma once
// Parts deeper than every shipped flute reaches (19.05 mm): the plates and
// stepped parts of the audit's families that stand taller than that by a
// millimetre or more, the seed-th of them counted over the seeds, each
// written as STEP and as a binary STL beside it. No road makes a program
// for them with the shipped library; with a copy of a shipped cutter whose
// flute is longer, added to the user's library, every road must.

#include "tests/audit/AuditFamilies.h"

#include <cstdint>
#include <string>

namespace audit {

// The flute of the copies the user adds for these parts.
constexpr double kUserCopyFlute = 42.0;

FamilyPart deepPart(std::uint32_t seed, const std::string& folder);

} // namespace audit
