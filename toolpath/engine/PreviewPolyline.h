#pragma once
// The preview polyline of a pass list: every move becomes a segment (its
// start and end point) coloured by the kind of the vertex it moves to. The
// G-code writer reads these points back and tells a non-cutting move by a
// point coloured exactly (1, 0, 0), so the colours are part of the
// toolpath record, as are the markers (1 on the first point and around
// ramp entries).

#include "toolpath/engine/PathVertex.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace OffsetEngine {

struct PreviewPolyline
{
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> colours;
    std::vector<int32_t> markers; // left empty by the oldest form
};

// The current previews: a rapid at exactly the place of the rapid kept
// before it replaces that one. The oldest preview (`anyPlace`) keeps only
// the last of any run of rapids.
std::vector<PathVertex> collapseRepeatedRapids(const std::vector<PathVertex>& vertices,
                                               bool anyPlace);

// Segments of the collapsed list: cuts blue (0, 0, 1) in the current form
// and cyan (0, 1, 1) in the oldest, every other move red. A cut followed
// by a ramp or a rapid gets zero-length segments at both ends (only a rapid
// in the oldest form), marked 1 around a ramp.
PreviewPolyline buildPreviewPolyline(const std::vector<PathVertex>& collapsed, bool oldest);

// "#RRGGBB" and the other hexadecimal forms Qt reads (the "#" may be left
// out, blanks around are ignored) as components 0 to 1; white for a text
// that is no colour.
glm::vec3 colorHexToVec3(const char* text);

} // namespace OffsetEngine
