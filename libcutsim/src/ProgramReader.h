#pragma once
// The G-code reader behind cutsim::CNC.
// Words are read as the standard interpreters read them: blanks inside a
// number join it ("X 2 0" is X20), and a letter without its number or a
// number in no word refuses the line with its column rather than giving
// another coordinate. P on G2/G3 is the arc's turns; G73 and G83 plunge Q
// at a time. A drilling cycle with neither G98 nor G99 in force retracts
// to the height it started from, as G98 does, where the standard
// interpreter goes back to R: controllers differ in the mode they start
// in, and the higher retract is the one that never drags the drill across
// a clamp or a step between holes; a program that means R says G99.
#include "cutsim/CNC.h"
#include "libcutsim/src/ProgramFinish.h"

#include <istream>

namespace cutsim {

// Reads the stream line by line into `program` (whose options are set and
// whose contents are empty) and finishes it. Errors leave by exception with
// `program` half filled: callers read into a fresh object.
void readProgram(std::istream& in, CNC& program, std::int32_t rotaryExpansion,
                 const MoveLimits& limits = MoveLimits());

} // namespace cutsim
