#pragma once
// Computations on a TriangleMesh: the 3D convex hull of points, mesh
// simplification and the projected silhouette. Stateless functions; each
// call owns all of its working data, so calls may run on any thread.

#include "geometry/TriangleMesh.h"
#include "geometry/clipper2/Clipper2Core.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace Utility::GeometryHelper {

// The convex hull through qhull: the input points that are hull vertices
// (unchanged) and the hull's faces as triangles, wound in qhull's vertex
// order (not corrected to face outward). Fewer than 4 points give an empty
// mesh. Throws std::runtime_error with qhull's message when qhull fails, as
// it does for points without volume (all in one plane or on one line).
TriangleMesh ComputeConvexHull(const std::vector<glm::vec3>& points);

// The minimum and maximum corner of the hull's vertices; both (0, 0, 0) when
// the hull is empty. Exceptions of ComputeConvexHull pass through.
std::array<glm::vec3, 2> ComputeConvexHullAABB(const std::vector<glm::vec3>& points);

// Reduces the mesh to about `ratio` of its valid triangles (see
// isValidTriangle; invalid ones are dropped first). The ratio is clamped to
// 0.01 ... 1. Vertices keep their positions; unused ones are removed, the
// rest keep their order. Fewer than 3 vertices or no valid triangle give an
// empty mesh.
TriangleMesh SimplifyMesh(const std::vector<glm::vec3>& vertices,
                          const std::vector<glm::uvec3>& triangles, float ratio);

// The triangle count SimplifyMesh aims at: ceil(clamped ratio x count) in
// float, at least 1.
int simplifyTargetCount(std::size_t validTriangles, float ratio);

// The outline of the mesh seen along `projection_dir`: the union of all
// projected triangles as closed contours in the plane's (u, v) coordinates,
// with their nesting depth (0 outer boundary, 1 hole, 2 island, ...) in
// `depths` when given. Throws std::invalid_argument("projection_dir must be
// non-zero.") for a direction of length <= 1e-9 on a non-empty mesh. The
// result does not depend on the number of threads.
Clipper2Lib::PathsD GetMeshProjectedSilhouette(const TriangleMesh& mesh,
                                               const glm::vec3& projection_dir,
                                               std::vector<int>* depths = nullptr);

} // namespace Utility::GeometryHelper
