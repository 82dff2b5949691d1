#pragma once
// The text of a recombined four-axis program: the structured comment header
// with the combined program's tool and toolpath declarations gathered into
// it, a blank line, then the rest of the program.

#include <string>

namespace FourAxisPipeline {

// The built-in header: BEGIN, SCHEMA, CAM, UNIT, TIME (0 seconds), END.
const std::string& BuiltInRecombinedHeader();

// `combined` (a CombineGCode program) under `header` (empty: the built-in
// one). Lines beginning ";@KSW|TOOL|" and ";@KSW|TOOLPATH|" leave the body
// (repeats dropped, first order kept) and go into the header: the tools
// before its TIME line or else before its END line, the toolpaths after
// TIME or else before END; a header without END gets both lists and END
// appended. Carriage returns ending a line are dropped; every line ends with
// a line feed.
std::string AssembleRecombinedProgram(const std::string& combined, const std::string& header);

} // namespace FourAxisPipeline
