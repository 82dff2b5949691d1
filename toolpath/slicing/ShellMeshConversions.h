#pragma once
// The conversions the shell building makes between scene meshes, STEP face
// patches and STL models. Unusable meshes (null, without geometry, without
// positions or indices) are skipped without a message. Every mesh made
// here is the caller's.

#include "cad/step/TriangleData.h"

#include <vector>

class Mesh;
struct StlModel;

namespace ShellMeshConversions {

// Replaces `out` with the face patches of the STEP model meshes of the
// list, mesh by mesh and within a mesh by ascending face id, then links
// the neighbours over the whole list (patches of different meshes alike).
void recoverFacePatches(const std::vector<Mesh*>& meshes, std::vector<TriangleData>& out);

// One new triangle mesh (kind Model, no material, identity world matrix)
// holding every patch with vertices and indices, with its buffers built.
// Throws std::out_of_range when no patch has both; no mesh is made then.
Mesh* facePatchesToMesh(const std::vector<TriangleData>& patches);

// Replaces the model's triangles with those of every mesh with a geometry,
// whatever its kind, in world coordinates, and recomputes the bounds when
// any triangle was added (they stay as they were otherwise). A triangle
// list with an index past its positions throws std::out_of_range and
// leaves the model unchanged.
void meshesToStlModel(const std::vector<Mesh*>& meshes, StlModel& model);

} // namespace ShellMeshConversions
