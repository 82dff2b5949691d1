#pragma once
// Reachability of the middle stage's closed backbone atoms: every direction
// probed against the edges of the layer's safe and closed contours. Edges
// near the atom's contact point count only outside an exclusion sphere, so
// the contour the atom sits on does not block it.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/LayerContourMap.h"

#include <cstdint>

namespace FourAxisContours {
class MiddlePlanner;

// The safe contours, then the closed ones (planning frame), as edge records:
// repeated points within 1e-6 dropped, the closing point too; contours left
// with fewer than 3 points give none.
LayerAtoms BackboneCollisionEdges(std::int32_t layer, const LayerContourMap::mapped_type& safe,
                                  const LayerContourMap::mapped_type& closed);

// Rewrites the arcs of every atom of layer against collisionEdges.
void ComputeBackboneReachability(LayerAtoms& layer, const LayerAtoms& collisionEdges,
                                 const MiddlePlanner& planner);

} // namespace FourAxisContours
