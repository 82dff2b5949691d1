#pragma once
// Splitting faces of one STEP model mesh into groups that belong together:
// edge-connected groups (by neighbour lists alone, or of one orientation
// class), and the STEP model meshes under a scene node. None of these makes
// the records current; callers call ensureCurrentStepFaceSignatures first.

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// The ids of at least 1, ascending, without repeats.
std::vector<int32_t> normalizeStepFaceIds(const std::vector<int32_t>& faceIds);

// The given faces of a STEP model mesh in edge-connected groups, each
// ascending, groups in ascending order of their smallest id. Without
// neighbour lists each face is a group of its own. Empty for other kinds.
std::vector<std::vector<int32_t>>
collectAdjacentStepFaceGroups(Mesh* mesh, const std::vector<int32_t>& faceIds);

// As collectAdjacentStepFaceGroups, but a neighbour joins only when
// canJoinStepFaceGroup holds (without the seed height band): each group is
// a maximal edge-connected set of the given faces of one orientation class.
// Falls back to the plain grouping without records or neighbour lists.
std::vector<std::vector<int32_t>>
collectConnectedStepFaceGroups(Mesh* mesh, const std::vector<int32_t>& faceIds);

// Appends the STEP model meshes carrying face ids under `mesh`: such a mesh
// is taken and its children are not visited; any other passes the walk on
// to its children in order. Nothing for null.
void collectStepMeshesRecursive(Mesh* mesh, std::vector<Mesh*>& out);

} // namespace StepFaceSelection
