#pragma once
// Process-wide stopwatch over processor time for the engines' timing lines.

#include <string>

// Prints "<name> time:<seconds> s" for the processor time since the previous
// call (to standard output and the debug log) and restarts the clock; an
// empty name only restarts it. The clock starts at the first call.
void elapse_time(const std::string& name);
