#pragma once
// The generic members of the offset family: profile passes (type 3), offset
// pockets (type 2) and scan-line pockets (any other type) of one layer, and
// the chamfer passes.

#include "toolpath/engine/PassWriting.h"

namespace OffsetEngine {

// The generic member and the newest strategy path's member differ in how
// they link scan lines and run offset-pocket rings.
enum class OffsetMember {
    Generic,
    Newest, // tolerant linking; pocket rings against their order when the flag is false
};

// Appends the passes of one layer to the helper's vertices (and, where the
// member writes them, its G-code lines).
void offsetPasses(PathHelper& helper, const std::vector<glm::polygon>& region,
                  const OffsetPassParams& params, OffsetMember member);

// Profile passes without ramps: on the region itself for offset 0, on its
// single offset ring level otherwise; against their point order when the
// direction flag is false.
std::vector<PathVertex> chamferPasses(PathHelper& helper, const std::vector<glm::polygon>& region,
                                      const OffsetPassParams& params);

} // namespace OffsetEngine
