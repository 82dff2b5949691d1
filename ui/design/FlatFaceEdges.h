#pragma once
// A 3D chamfer whose chosen faces are flat (the top of a block with sharp
// edges) finds no chamfer face among them: the edges of those faces are
// what the user means to chamfer. They become the operation's contours, as
// "Select Contours" with every contour clicked would make them, so the
// chamfer runs along them to the depth typed on the card.

#include "geometry/Aabb.h"

#include <vector>

class Chamfer3DPath;
class Interaction;

namespace FlatFaceEdges {

// Whether every chosen face lies flat: no height over its box.
bool allFlat(const std::vector<glm::AABB>& faces);

// The chosen flat faces' outlines taken as the operation's contours, its
// choice turned to them (no longer existing chamfer faces); false, with the
// operation unchanged, when the faces give no outline.
bool takeOutlines(Interaction& facade, Chamfer3DPath& chamfer);

} // namespace FlatFaceEdges
