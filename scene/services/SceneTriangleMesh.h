#pragma once
// Triangle meshes between the scene and the plain TriangleMesh record.

#include "geometry/TriangleMesh.h"

#include <glm/vec3.hpp>

#include <string>

class Mesh;
class Scene;

namespace Utility::GeometryHelper {

// The selected meshes with all their sub-meshes (triangle geometries only)
// as one indexed mesh in world coordinates, corners welded on a 1e-5 grid;
// triangles that weld into fewer than three corners are dropped. Empty for
// a null scene or a selection without triangles.
TriangleMesh CollectSelectedWorldTriangleMesh(Scene* scene);

// A new scene node (owned by the caller, in no scene) drawing the record in
// a flat colour, with area-weighted vertex normals. Null for a record
// without vertices or triangles, or with an index beyond the vertices.
Mesh* CreateTriangleMesh(const TriangleMesh& mesh, const glm::vec3& color, const std::string& name);

} // namespace Utility::GeometryHelper
