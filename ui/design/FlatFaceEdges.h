#pragma once
// A 3D chamfer whose chosen faces are flat (the top of a block with sharp
// edges) finds no chamfer face among them: the edges of those faces are
// what the user means to chamfer. They become the operation's contours, as
// "Select Contours" with every contour clicked would make them, so the
// chamfer runs along them to the depth typed on the card. The rims of the
// bores opening in them are among those edges.

#include "geometry/Aabb.h"

#include <vector>

class Chamfer3DPath;
class Interaction;
class Mesh;

namespace FlatFaceEdges {

// Whether every chosen face lies flat: no height over its box.
bool allFlat(const std::vector<glm::AABB>& faces);

// The rim of every bore that opens in the picked flat faces of `mesh` (a
// round wall of a closed hole whose top lies at a picked face's height):
// the faces' projection gives their outlines only, yet a bore's rim is as
// sharp an edge of the face. Each is a circle line at the face's height in
// the active work frame, placed in the scene as the outlines are.
std::vector<Mesh*> boreRims(Interaction& facade, Mesh* mesh);

// The chosen flat faces' outlines taken as the operation's contours, its
// choice turned to them (no longer existing chamfer faces); false, with the
// operation unchanged, when the faces give no outline.
bool takeOutlines(Interaction& facade, Chamfer3DPath& chamfer);

} // namespace FlatFaceEdges
