#pragma once
// Where the board lies before anything is cut: on its stock, and clear of
// the dowel pins. A layer that reaches past the stock's edge would be cut
// in the air or into the clamps, and a pin hole that reaches into the
// board drills through it or its copper; either stops the generation with
// what lies where, as every other mode's fit question names the overhang.
// Everything is measured in the world's XY, where the stock stands
// centred on the origin and the Bottom layers lie under the Top ones.

#include "geometry/Aabb.h"

#include <QString>

class ProjectInfo;
class Scene;

namespace PCBBoardPlacement {

// A dowel pin hole keeps this far from the board and its copper.
constexpr double kPinClearanceMm = 1.0;

// The box of the board itself: the layers of its outline, copper and
// holes on both sides (mask, silkscreen, the registration pins and the
// outline representations left out). False when there is nothing to
// measure.
bool boardWorldBounds(const ProjectInfo& project, Scene* scene, glm::AABB& box);

// The machined layer that reaches farthest past the stock, named with its
// side and how far it reaches beyond which edges; empty when every layer
// lies on the stock (within 0.01 mm) or the stock is not a block.
QString offStockText(const ProjectInfo& project, Scene* scene);

// Whether a pin hole of `radius` at (x, y) keeps the clearance from `board`.
bool pinClearsBoard(double x, double y, double radius, const glm::AABB& board);

// The first enabled pin whose hole reaches into the board or its copper,
// named with its position and the gap it keeps; empty when every pin
// clears the board (or there are no pins or no board).
QString pinOverBoardText(const ProjectInfo& project, Scene* scene);

} // namespace PCBBoardPlacement
