#pragma once
// An independent check of a level-3 packet against the rules that every
// standard decoder relies on, stricter than what our decoder accepts.
#include "tests/squeezer/SqueezerTestFiles.h"

#include <string>

namespace squeezer_test {

// Empty when the packet keeps every rule, else the first rule it breaks.
std::string packetRuleViolation(const Bytes& packet);

} // namespace squeezer_test
