#pragma once
// Whether a thread fits the hole (or boss) it is to be milled in, asked
// before any pass is made: a thread mill only cuts between the thread's
// minor and nominal diameters, so a hole wider than the thread leaves the
// mill cutting air and a hole far narrower than its minor diameter makes
// it plough the whole core.
//
// A hole, drawn or a model's wall, is the hole the thread is cut in: one
// as wide as the thread's major diameter already is the thread's crest
// and leaves nothing to cut, one wider is never reached.

#include <stdexcept>
#include <string>

namespace SpecialPaths {

// The basic minor diameter of an ISO metric thread.
double threadMinorDiameter(double nominal, double pitch);

enum class ThreadHoleKind {
    DrawnCircle, // a 2D circle: the drilled hole
    ModelWall    // the wall of a 3D model: the drilled hole
};

// True when a thread mill of `mill` diameter has room to go down and turn
// in a hole of `diameter`: it must be narrower than the hole, by more than
// a measured outline's rounding, or its edge plunges into the wall.
bool millFitsHole(double mill, double diameter);

// The refusal of a thread mill of `mill` diameter in a hole not narrower
// than itself, the hole named by its size and its centre (x, y) as the
// drill's refusals name theirs.
std::string millWiderThanHole(double mill, double diameter, double x, double y);

// Empty when a thread of `nominal` x `pitch` fits a hole (inner) or boss
// (outer) of `diameter`; otherwise one English sentence saying what does
// not fit and which metric coarse thread would fit the hole, when one does.
// A hole down to the cutter's pre-drill diameter `drill` (0: none) fits.
// `place` ("at (x, y)"), when given, follows the hole's diameter.
std::string threadFitProblem(double diameter, double nominal, double pitch, double drill,
                             bool inner, ThreadHoleKind kind, const std::string& place = {});

// The diameters a thread of `nominal` x `pitch` is milled in, as its
// refusal names them: a hole (inner) from the thread's minor diameter, or
// the cutter's pre-drill `drill` where that is narrower (0: none), to just
// under the nominal; a boss from the minor diameter to the nominal. The
// fit itself allows the measuring tolerance beyond either end but the
// hole's widest.
struct ThreadFitWindow
{
    double narrowest = 0.0;
    double widest = 0.0;
};
ThreadFitWindow threadFitWindow(double nominal, double pitch, double drill, bool inner);

// True when threadFitProblem has nothing to say: every reader that offers
// or judges a thread mill for a hole asks this one rule.
bool threadFits(double diameter, double nominal, double pitch, double drill, bool inner);

// The ISO metric coarse thread whose hole (inner) or bolt (outer) a
// diameter is; 0 when none of M1 to M64 fits it.
double metricCoarseThreadFor(double diameter, bool inner, ThreadHoleKind kind, double* pitch);

// A thread refused for the hole or boss it was to be milled in, carrying
// the metric coarse thread that fits it (a nominal of 0 when none does),
// so that the user can take that one instead.
class ThreadMisfit : public std::invalid_argument
{
public:
    ThreadMisfit(const std::string& text, double diameter, bool inner, ThreadHoleKind kind);

    double diameter = 0.0;      // the hole's or boss's measured diameter
    double nominal = 0.0;       // the fitting thread; 0: none
    double pitch = 0.0;         // its pitch
    double drillDiameter = 0.0; // its pilot hole: the hole itself when it
                                // lies within the thread, else nominal - pitch
};

// Throws ThreadMisfit with threadFitProblem's sentence when the thread does
// not fit; returns quietly when it does.
void requireThreadFits(double diameter, double nominal, double pitch, double drill, bool inner,
                       ThreadHoleKind kind);

} // namespace SpecialPaths
