#pragma once
// How deep below the stock's top an operation's made toolpaths cut, read
// from their previews (the moves the program is written from, in the work
// system's frame): by the place of the cutter each toolpath is filed under.
// For the kinds that find their own bottom, whose reach the made toolpath
// alone tells.

#include <QList>

#include <map>
#include <optional>
#include <utility>

#include "geometry/Aabb.h"
#include "model/RadialCut.h"

class Paths;
class Scene;

// Each reads the made toolpaths' previews in `scene`; nothing without it.

// `stockBox` is the stock's box in the active coordinate; nothing without
// it.
std::map<int, double> deepestCutsBelowStockTop(Scene* scene, const glm::AABB& stockBox,
                                               const Paths& path);

// The cut each cutter of a rotary operation whose made toolpath goes into
// the bar is asked, by the place of the cutter each toolpath is filed
// under, about the rotary axis of the project's stock (through its centre,
// parallel to X): the part's own radial depth and wall (model/RadialCut.h),
// those every rotary road asks, the toolpath's depth only where the part
// cannot be measured. `madeBefore` holds the
// operations made before it in the same program: a rotary carving among
// them that roughed in layers cleared the bar for this one's finishes.
std::map<int, RadialCut> deepestRadialCuts(Scene* scene, const Paths& path,
                                           const QList<Paths*>& madeBefore);

// Where a rotary operation's made toolpaths cut down to the rotary axis
// past the part's free end (the bar's end is cut off there, the part
// stays held in the chuck at the bar's low X end): the first and last X of
// those moves, in the work frame; nothing when they do not.
std::optional<std::pair<double, double>> partingOffSpan(Scene* scene, const Paths& path);
