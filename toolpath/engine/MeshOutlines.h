#pragma once
// Reading meshes as 2D data for the polygon stages: the outlines of line
// meshes (segment pairs p0 p1, p1 p2, ... read back as the chain p0, p1,
// p2, ...) and the triangles of model meshes flattened to three corner
// points each. Points are taken into the active work coordinate system
// through `toActive` (the inverse of its node's world matrix) and the
// mesh's world matrix, in single precision, then widened to double.

#include "geometry/Polygon.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <vector>

class Mesh;
class Scene;

namespace OffsetEngine {

// A line mesh with at least one vertex.
bool isOutlineMesh(const Mesh* mesh);

// The outline of one line mesh; every vertex (as transformed) extends
// `bounds`. With `transform` false the raw vertex coordinates are used.
glm::polygon lineMeshOutline(const Mesh& mesh, const glm::mat4& toActive, bool transform,
                             glm::AABB& bounds);

// The outline of the last line mesh met in a depth-first walk of the
// subtree (a line mesh's children are not read); empty without one.
glm::polygon lastLineOutline(Mesh* mesh, const glm::mat4& toActive, bool transform,
                             glm::AABB& bounds);

// One polygon per line mesh of each subtree, mesh before children.
void collectOutlines(Mesh* mesh, const glm::mat4& toActive, std::vector<glm::polygon>& polygons,
                     glm::AABB& bounds);

// Which triangles of a model mesh to read.
enum class TriangleFilter {
    Indices,       // every index in order, no grouping by three
    SelectedFaces, // triangles of the selected STEP faces (all without a selection)
    Visible,       // every triangle of the visible subtree
};

// The flattened triangles of the model meshes (kinds 1 and 1024) of the
// subtree. The grouped filters extend `bounds` by each triangle kept and
// throw std::out_of_range for an index list that does not end on a whole
// triangle or names a vertex that is not there.
std::vector<glm::dvec2> meshTriangles(Mesh* mesh, const glm::mat4& toActive, bool transform,
                                      TriangleFilter filter, glm::AABB& bounds);

// The segment pairs of an open ring at z 0: one segment for one or two
// points, n - 1 for n points; no closing segment.
std::vector<glm::vec3> ringSegmentPairs(const std::vector<glm::dvec2>& ring);

// The first offset rings as "tempmesh" line meshes (kind 2, red), one per
// ring with points, drawn in the active work coordinate system where the
// rings were made; not in the scene, owned by the caller.
std::vector<Mesh*> firstRingLineMeshes(Scene& scene,
                                       const std::vector<std::vector<glm::dvec2>>& rings);

} // namespace OffsetEngine
