#pragma once
// The G-code reader behind cutsim::CNC.
// Each line is read by cutsim/LineInterpreter.h, the interpreter the
// program's simulation reads by too; this reader adds its moves, tools,
// toolpath marks and laser beam state.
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
