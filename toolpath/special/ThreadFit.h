#pragma once
// Whether a thread fits the hole (or boss) it is to be milled in, asked
// before any pass is made: a thread mill only cuts between the thread's
// minor and nominal diameters, so a hole wider than the thread leaves the
// mill cutting air and a hole far narrower than its minor diameter makes
// it plough the whole core.
//
// A drawn 2D circle may stand for the drilled hole or for the thread's
// nominal size; a 3D wall is the drilled hole itself, so a wall as wide as
// the thread already is the thread's crest and leaves nothing to cut.

#include <string>

namespace SpecialPaths {

// The basic minor diameter of an ISO metric thread.
double threadMinorDiameter(double nominal, double pitch);

enum class ThreadHoleKind {
    DrawnCircle, // a 2D circle: the drilled hole or the thread's nominal size
    ModelWall    // the wall of a 3D model: the drilled hole
};

// Empty when a thread of `nominal` x `pitch` fits a hole (inner) or boss
// (outer) of `diameter`; otherwise one English sentence saying what does
// not fit and which metric coarse thread would fit the hole, when one does.
// A hole down to the cutter's pre-drill diameter `drill` (0: none) fits.
std::string threadFitProblem(double diameter, double nominal, double pitch, double drill,
                             bool inner, ThreadHoleKind kind);

// The ISO metric coarse thread whose hole (inner) or bolt (outer) a
// diameter is; 0 when none of M1 to M64 fits it.
double metricCoarseThreadFor(double diameter, bool inner, ThreadHoleKind kind, double* pitch);

} // namespace SpecialPaths
