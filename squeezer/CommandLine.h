#pragma once
// The squeezer command line: options, checks, run and exit code.
#include <iosfwd>

namespace squeezer {

// Runs squeezer with the given arguments, writing reports to `out` and
// errors to `err`; returns the exit code (0 success or help, 1 error).
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace squeezer
