#pragma once
// How far a curved surface can stand outside the flat triangles a mesh
// stands for it with: a STEP part is meshed to a deflection, and a turned
// part's Ø34 base becomes a prism whose sides lie up to a tenth of a
// millimetre inside the true circle. A pass that follows the triangles
// exactly cuts that far into the part. The vertex normals of a smooth
// face show its curvature: along an edge whose ends' normals part by the
// angle φ, the part of it across the curvature, c, spans an arc of radius
// c / φ that stands about c φ / 8 off the chord. Edges of a flat-shaded
// mesh (an STL's) have no such parting: its triangles are the surface.

#include <vector>

class Mesh;

namespace rotary {

// Normals parting by more than this along one edge meet at a crease, not
// over a curved face, and say nothing of a bulge.
constexpr double kCreaseRadians = 0.5;

// The farthest any model or STEP model mesh of `meshes` (their transforms
// applied) bulges off its triangles, in mm; 0 without normals.
double facetBulge(const std::vector<Mesh*>& meshes);

} // namespace rotary
