#pragma once
// The NonZero union of many closed paths, computed tile by tile. One sweep
// over a whole board of crossing tracks keeps thousands of edges active on
// every scan line and holds every intersection at once; here each tile
// unites only what reaches into it, and neighbouring tiles are then joined
// along their shared seams only, so each sweep stays small.
//
// The result covers the same region as the one-shot union, with the same
// rings: a path reaches a tile clipped to it with its winding kept (a ring
// around the whole tile becomes the tile), and the points where an edge
// crosses a seam are computed from the edge's original end points, so the
// two tiles on either side of a seam meet exactly. Rings may carry an extra
// vertex where they cross a seam, off their edge by less than one grid unit.

#include "geometry/ClipperHelper.h"
#include "geometry/clipper2/Clipper2Core.h"

#include <cstddef>

namespace Utility {

// About this many vertices per tile by default: small enough to keep each
// sweep short, large enough that few rings are cut.
constexpr std::size_t kUnionVerticesPerTile = 20000;

// NonZero union of closed integer paths (the orientation of each path is
// kept, so negative paths cut positive ones where they overlap). Paths of
// fewer than 3 points add nothing, as in a one-shot union. Inputs of at most
// `verticesPerTile` vertices are united in one piece. The result does not
// depend on the thread count.
Clipper2Lib::Paths64 unionPaths64Tiled(const Clipper2Lib::Paths64& paths,
                                       std::size_t verticesPerTile = kUnionVerticesPerTile);

namespace contour {

// unionBodies (rings before `bodyCount` positive, the rest negative, united
// at precision 4 and simplified by 0.01) through the tiled union.
RingList unionBodiesTiled(const RingList& rings, int bodyCount,
                          std::size_t verticesPerTile = kUnionVerticesPerTile);

} // namespace contour

} // namespace Utility
