#pragma once
// The chunked, multi-threaded union behind ClipperHelper::unionMeshesFast,
// with the thread count open to callers and tests.

#include "geometry/ClipperHelper.h"
#include "geometry/clipper2/Clipper2Core.h"

#include <cstddef>
#include <vector>

namespace Utility {

// Sizes of the chunks that `pathCount` paths are cut into for `threadCount`
// threads: ceil(pathCount / threads), at least 1000, the last chunk the rest.
std::vector<size_t> unionChunkSizes(size_t pathCount, unsigned threadCount);

// NonZero union of closed integer paths: one task per chunk, each on a thread
// of its own, then pairwise merges until one result is left. The result does
// not depend on the thread count beyond Clipper's own output order.
Clipper2Lib::Paths64 unionPaths64InParallel(const Clipper2Lib::Paths64& paths,
                                            unsigned threadCount);

namespace contour {

// Rings on the integer grid of 1/10000 (rounding half away from zero) and back.
Clipper2Lib::Path64 toPath64(const Ring& ring);
Ring fromPath64(const Clipper2Lib::Path64& path);
RingList fromPaths64(const Clipper2Lib::Paths64& paths);

// The NonZero union of the rings, each made positive first, on the grid of
// 1/10000 with a thread per processor the program may use; rings in open
// form.
RingList unionFast(const RingList& rings);

} // namespace contour

} // namespace Utility
