#pragma once
// The path a move takes, on the audit's own terms: where it stands part
// way along (a straight line, or an arc about its centre in X and Y) and
// how long it is (a turn of A measured along its mean radius).

#include "tests/audit/AuditProgram.h"

namespace audit {

// Where `move` stands at t in [0, 1]: x, y, z and a.
void pointOn(const Move& move, double t, double out[4]);

double moveLength(const Move& move);

} // namespace audit
