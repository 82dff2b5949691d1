#pragma once
// Loose rings regrouped into regions (outer ring with its holes) or into
// chains of nested rings ordered by area. Maps key groups from 0, rings in
// closed form.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// Each region of the rings' NonZero union: its outer ring, then its holes;
// islands inside the holes come after the region that holds them.
ContourMap flattenNestedGroups(const RingList& rings);
// Appends the region of `node` and then those of the islands in its holes.
void flattenFromNode(const Clipper2Lib::PolyPathD* node, std::vector<Clipper2Lib::PathsD>& groups);

// Chains of nested rings (each ring with the largest of its children), in
// ascending area; chains ordered by their largest area, ties taken nearest
// first from the chain before.
ContourMap flattenNestedGroupsByArea(const RingList& rings, bool ascending);
// The chain through the largest children below `node`, ending at `node`;
// every other child's chain goes to `chains` first.
std::vector<const Clipper2Lib::PolyPathD*>
collectChainByArea(const Clipper2Lib::PolyPathD* node,
                   std::vector<std::vector<const Clipper2Lib::PolyPathD*>>& chains);

} // namespace Utility::contour
