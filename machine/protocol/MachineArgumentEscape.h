#pragma once

#include <string>

// The machine's escape for path, name and password arguments of its text
// commands: the controller splits its command line at spaces and treats a
// few characters as wildcards, so they travel as control bytes instead:
// space 0x01, "?" 0x02, "*" 0x03, "!" 0x04, "~" 0x05. Every other byte,
// 0x01 to 0x05 included, is left as it is.
std::string escapeMachineArgument(const std::string& text);

// The inverse: 0x01 to 0x05 become space, "?", "*", "!" and "~" again.
std::string unescapeMachineArgument(const std::string& text);
