#pragma once
// What stops an operation before its generator runs: no 3D workspace to
// compute in, a milling operation without a cutter (the facade would
// answer success with no toolpath) or with cutters left at "None" (they
// would be machined as a made-up flat end; a row at "None" beside chosen
// cutters is named by its number), a feed, speed or Z travel the
// machine refuses, a clearance or retract height that takes the rapids
// into the stock (SafeHeights.h), or a cutter the reach rule refuses (a shank no collet of
// the project holds, a flute short of the end depth).
// One sentence per finding; empty: the generator may run. `reachPlace`
// names where the end depth is cut, for the flute's sentence (see
// CutterReach.h); `reachDepth`, where finite, is the depth the flute is
// judged by instead of the end depth (a drill's depth in its hole's
// material, below the hole's own top).

#include <QStringList>

#include <limits>

class Paths;
struct MachineLimits;

QStringList generationGateFindings(const Paths& path, bool workspaceOpen,
                                   const MachineLimits& limits,
                                   const QString& reachPlace = QString(),
                                   double reachDepth = std::numeric_limits<double>::quiet_NaN());
