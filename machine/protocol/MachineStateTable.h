#pragma once

#include "machine/protocol/CNCStatus.h"

#include <QString>

// The state words' display names and colours, and the bounds a plausible
// record keeps.
namespace machine_state {

// "Unknown" for a value outside the enumeration.
QString name(CNCState state);
StateColor color(CNCState state);

// How far from machine zero a plausible machine position lies on X, Y and Z.
constexpr double kPositionBound = 10000;

// Machine position within ±10000 on X, Y and Z, spindle speed within 0 to
// 30000 and feed rate within 0 to 100000; not-a-number passes.
bool plausible(const CNCStatus& status);
// Whether speed and feed are plausible, whatever the position.
bool plausibleBesidesPosition(const CNCStatus& status);
// The first of X, Y and Z whose machine position lies beyond the bound
// ('X', 'Y', 'Z'), or 0 when none does.
char axisBeyondBound(const CNCStatus& status);

} // namespace machine_state
