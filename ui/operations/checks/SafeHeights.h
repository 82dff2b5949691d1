#pragma once
// Whether an operation's clearance and retract heights keep its rapids out
// of the stock. In every three-axis work system the stock's top is the
// system's Z 0 (the bottom side's system looks down at the turned-over
// stock, so its top is Z 0 too); an operation that starts above the top
// (a negative start depth) has its first layer there, and no rapid may run
// below it. A height at or below the top, or below that first layer, is
// refused: every lateral rapid at it would run through the material.
//
// Laser heights steer a beam's focus and rotary jobs measure heights from
// the bar's axis: neither is judged here.

#include "model/PathType.h"

#include <QString>
#include <QStringList>

class Paths;

namespace safeheights {

// The stock's top in the operation's own frame.
constexpr double kStockTop = 0.0;

// Whether the rule applies to an operation of the kind in a project.
bool applies(PathType type, bool fourAxisProject);

enum class Height { Clearance, Retract };

// The refusal of one height, empty when it keeps above the stock;
// `startDepth` is the operation's (not set: only the top counts).
QString heightFinding(Height which, double height, double startDepth);

// The refusals of both heights, clearance first; empty where the rule does
// not apply.
QStringList findings(const Paths& path, bool fourAxisProject);

// The question of a retract above the clearance (the tool lifts higher
// between cuts than at the operation's start and end), empty when the
// retract is at or below it.
QString retractAboveClearance(const Paths& path, bool fourAxisProject);

} // namespace safeheights
