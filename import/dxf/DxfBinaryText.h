#pragma once
// A binary DXF rewritten as group-code text before dime reads it: the
// text checks then see exactly the records dime will, whereas a damaged
// binary file can lead dime's own binary reading somewhere those checks
// never looked (to a stated count of a billion vertices, say).

#include <string>

namespace dxfwrap {

// The records of a binary DXF whose header is whole, as text; false when a
// value runs past the end or a string holds a line break.
bool binaryDxfAsText(const std::string& bytes, std::string& text);

} // namespace dxfwrap
