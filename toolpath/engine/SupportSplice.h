#pragma once
// Putting a finished path past the holding tabs: each tab is asked for the
// stretch it replaces and its detour, and the detours are spliced in. A
// closed ring whose stretch runs across its start is rotated until no
// stretch does.

#include "toolpath/engine/PathSupport.h"

#include <memory>
#include <vector>

namespace OffsetEngine {

using SupportList = std::vector<std::unique_ptr<PathSupport>>;

// Rotations tried before a wrapping stretch counts as not unwound.
constexpr int kMaxSupportRotations = 11;

// The path with every tab's detour spliced in. A pass index of 0 or more
// asks the tabs through isIntersectYK, a negative one through
// isIntersectNew. Throws std::runtime_error when a tab crosses a closed
// pass but its detour cannot be placed (a stretch across the ring's start
// that rotating does not unwind): a pass without its tabs would cut the
// part loose.
std::vector<PathVertex> applySupports(const SupportList& supports,
                                      const std::vector<PathVertex>& path, int passIndex,
                                      int depth);

} // namespace OffsetEngine
