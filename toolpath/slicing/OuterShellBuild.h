#pragma once
// One outer-shell mesh of any list of scene meshes, as the slicer cuts it:
// STEP model meshes through their face patches (outer shell, visible
// shell, skirt walls), all other meshes through one STL model whose
// draft-angled shell is sampled on a 0.05 grid. Each branch prints its
// time on standard output.

#include <vector>

class Mesh;

namespace OuterShellBuild {

// Null for an empty list. With any STEP model mesh in the list only the
// STEP meshes count; otherwise every mesh does. The mesh is the caller's.
// Throws std::out_of_range when nothing of the list makes a triangle.
Mesh* build(const std::vector<Mesh*>& meshes);

} // namespace OuterShellBuild
