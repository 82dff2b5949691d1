#pragma once
// The outlines a drill-milling 3D contour follows: the closed bottom
// outlines of the holes chosen by their faces, made into line meshes of the
// active work coordinate system.

#include <glm/vec3.hpp>

#include <vector>

class Contour3DPath;
class Mesh;
class Scene;

namespace DrillMillingContours {

// Whether the operation mills chosen holes along their bottom outlines: it
// pockets faces it was given (no contour yet, not the outer outline only)
// and has a face selection.
bool wanted(const Contour3DPath& path);

// One closed line mesh per outline (a segment from every corner to the
// next and from the last back to the first), white, pickable, named
// "drillMillingHoleContour_" and its uuid, added under the active
// coordinate system with its bounds current; none when the scene has no
// active coordinate system. Outlines of fewer than two corners give a mesh
// without segments.
std::vector<Mesh*> addToScene(Scene& scene, const std::vector<std::vector<glm::vec3>>& outlines);

} // namespace DrillMillingContours
