#pragma once
// The heights above the board's top face (Z 0 of both machining sides) to
// which PCB operations lift between cuts and travel across the board. They
// come from the operation default files the PCB builders apply
// ("Pocket2DPath.json", "Contour2DPath.json", "Drill2DPath.json"); a file
// that gives none above the board (none shipped, or one left at the board
// surface) yields the fallbacks here, so that no PCB job rapids across the
// board's face, its clamps or its registration pins.

#include "model/PathType.h"

#include <QString>

class Paths;

struct PCBClearanceHeights
{
    double clearanceMm = 0.0; // rapid travel height
    double retractMm = 0.0;   // height each run is entered from, at most the clearance
};

namespace PCBClearance {

inline constexpr double kFallbackClearanceMm = 5.0;
inline constexpr double kFallbackRetractMm = 1.0;

// The heights of an operation whose default file gave `given`.
PCBClearanceHeights heightsFrom(const PCBClearanceHeights& given);

// Gives the operation, after its default file, the heights above.
void apply(Paths& path);

// Reads `path`'s defaults file and applies its heights; without the file
// the board's own low heights, not a fresh record's milling ones.
void loadDefaultsAndApply(Paths& path, const QString& defaultsFile);

// The heights the PCB builders give an operation of `type`.
PCBClearanceHeights forType(PathType type);

// The heights of the milling and drilling kinds of a PCB job, the lowest
// of each: what the wizard shows.
PCBClearanceHeights forJob();

} // namespace PCBClearance
