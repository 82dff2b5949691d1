#pragma once
// Grouping of closed line meshes into outer boundaries with their holes, as
// the laser's vector paths engrave them: which outline lies in which, each
// outline's tightest container, and the groups of one boundary and its
// direct holes (outlines at even nesting depth are boundaries, at odd depth
// holes).

#include <utility>
#include <vector>

class Mesh;

namespace SpecialPaths {

// (relation, ratio) of two line meshes in world XY: 1 the second lies in
// the first, 2 the first in the second, -1 the outlines cross, 0 none (or
// not two line meshes of at least 3 vertices). The ratio is the smaller
// area over the larger, 0 without containment.
std::pair<int, float> contain2D(Mesh* first, Mesh* second);

// One entry per mesh: -1 when no other mesh holds it, else the index of
// its tightest container (the largest area ratio; the first found on a
// tie). Empty when any two outlines cross.
std::vector<int> computeInsideOrNot(const std::vector<Mesh*>& meshes);

// The groups [boundary, its holes in input order], in the order found; no
// groups when outlines cross.
std::vector<std::vector<Mesh*>> groupMeshesForOffset(const std::vector<Mesh*>& meshes);

} // namespace SpecialPaths
