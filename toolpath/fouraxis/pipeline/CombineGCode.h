#pragma once
// One program for one machine run from the stage programs: their own set-up
// and end lines dropped, a tool change and structured comments per stage,
// tool declarations renumbered, and every later stage's opening rapid
// replaced by a checked handoff (retract, turn, cross, plunge) with its A
// values shifted by whole turns. Numbers are written compactly. Stateless.

#include "toolpath/fouraxis/pipeline/GCodeSections.h"

#include <string>
#include <string_view>
#include <vector>

namespace FourAxisPipeline {

// Throws std::invalid_argument for a bad safety, no section or a tool
// number below 1, and std::runtime_error for a malformed stage program or
// a refused handoff; no partial text is returned.
std::string CombineGCode(const std::vector<GCodeTextSection>& sections, const GCodeSafety& safety);

// Trailing fractional zeros (and a bare point) dropped from the numbers
// after X, Y, Z, A, B, C, I, J, K, R and F, up to a comment.
std::string CompactGCodeNumbers(const std::string& line);
// The same, appended to `out`, for a writer of many lines.
void AppendCompactGCodeNumbers(std::string_view line, std::string& out);

} // namespace FourAxisPipeline
