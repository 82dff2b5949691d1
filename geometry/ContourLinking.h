#pragma once
// The pieces every nested-offset pass shares: the level offset, the ordering
// of a level's rings by a reference point, the split into outer and hole
// rings, and the linking of a level into chains.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// Factors that the pass rules keep in single precision.
inline constexpr double kFactor04 = static_cast<double>(0.4f);
inline constexpr double kFactor08 = static_cast<double>(0.8f);
inline constexpr double kFactor09 = static_cast<double>(0.9f);
inline constexpr double kFactor11 = static_cast<double>(1.1f);
inline constexpr double kFactor18 = static_cast<double>(1.8f);
inline constexpr double kTinyArea = 0.001;
inline constexpr double kKeepArea = 0.0001;

// SimplifyPaths(InflatePaths(paths, delta, Round, Polygon, 2.0, precision), 0.001).
Clipper2Lib::PathsD levelOffset(const Clipper2Lib::PathsD& paths, double delta, int precision);

// Any ring with |area| < 0.001.
bool hasTinyRing(const Clipper2Lib::PathsD& paths);
// Any ring with |area| < 1: a level offset this thin is retried smaller.
bool hasThinRing(const Clipper2Lib::PathsD& paths);
double sumOfSignedAreas(const Clipper2Lib::PathsD& paths);

// A vertex rounded to single precision; orders rings and places chain starts.
struct ReferencePoint
{
    float x = 0.0f;
    float y = 0.0f;
    bool set = false;

    void setTo(const Clipper2Lib::PathD& ring); // its first vertex (bounds-checked)
};

// Nearest first vertex first. Throws std::out_of_range for an empty ring.
void sortByReference(Clipper2Lib::PathsD& rings, const ReferencePoint& reference);

// The rings of one level that are kept (|area| > 0.0001), split by role.
struct LevelRings
{
    Clipper2Lib::PathsD kept;
    Clipper2Lib::PathsD outer;
    Clipper2Lib::PathsD holes;
};
LevelRings splitLevel(const Clipper2Lib::PathsD& sorted);

// Rings with |area| > 0.001, in order.
Clipper2Lib::PathsD substantialRings(const Clipper2Lib::PathsD& rings);

// Links the outer rings into outerChains and the hole rings into holeChains
// (rotating rings to start near their predecessor); between the two, the
// reference point moves to the first outer ring's start.
void linkLevel(std::vector<Clipper2Lib::PathsD>& outerChains,
               std::vector<Clipper2Lib::PathsD>& holeChains, LevelRings& level,
               const Clipper2Lib::PathsD& linkBarrier, ReferencePoint& reference);

} // namespace Utility::contour
