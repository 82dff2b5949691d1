#pragma once
// How deep the cutter of the guided roughing's hole contour must reach.
// That contour cuts each large hole from the stock's top down to the
// hole's bottom with the roughing's main cutter. Where a roughing card
// ran before it and cleared the part down to the holes' rims, the cutter
// meets material only from the rim down (plus what the roughing left on
// the floor): its flute must reach the hole's own depth, as the
// recommendation asks of it, not the depth below the stock's top. Else
// the stock above the rim stands, and the depth stays the whole cut.

#include <QList>

#include <functional>

class Contour3DPath;
class Interaction;
class Paths;
class Scene;

namespace holecontourreach {

// The depth (mm) the reach rule judges `path`'s cutters by: its end depth
// `endDepth` below the stock's top, or, for a hole contour along its
// models' inner outlines (or one that mills `chosenHoles`, picked by their
// faces, along their bottom outlines, as a thread's pilot does) after a 3D
// pocket among `before` that clears down to the outlines' highest rim, the
// end depth below that rim plus the pocket's floor allowance.
double flutesDepth(Interaction& facade, const Contour3DPath& path, const QList<Paths*>& before,
                   double endDepth, bool chosenHoles = false);

// How deep below the stock's top a 3D pocket clears: its lowest chosen face.
using ClearedDepth = std::function<double(const Paths& pocket)>;
// The same with the rims measured on `scene` and the pockets by `cleared`.
double flutesDepth(Scene* scene, const Contour3DPath& path, const QList<Paths*>& before,
                   double endDepth, const ClearedDepth& cleared, bool chosenHoles = false);

} // namespace holecontourreach
