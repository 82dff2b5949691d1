#pragma once

#include "machine/protocol/CNCStatus.h"

#include <QString>

// The state words' display names and colours, and the bounds a plausible
// record keeps.
namespace machine_state {

// "Unknown" for a value outside the enumeration.
QString name(CNCState state);
StateColor color(CNCState state);

// Machine position within ±10000 on X, Y and Z, spindle speed within 0 to
// 30000 and feed rate within 0 to 100000; not-a-number passes.
bool plausible(const CNCStatus& status);

} // namespace machine_state
