#pragma once
// Whether an operation asks more of the machine than it can give: a feed,
// plunge or spindle speed above its limit, or a cut from the clearance
// height down to the end depth longer than its Z travel. Checked before any
// generator runs, so a job the machine would refuse is never computed.

#include <QStringList>

class Paths;
struct MachineLimits;

// One sentence per finding, in the order feed, plunge, spindle, Z; empty
// when the operation fits. Unknown limits and not-set depths are skipped.
QStringList checkOperationLimits(const Paths& path, const MachineLimits& limits);
