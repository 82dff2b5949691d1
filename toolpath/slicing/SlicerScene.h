#pragma once
// What the slicer reads of the workspace and draws into it: the main scene
// of the installed view, the active coordinate system, mesh vertices in
// world or work space, the printed plane lines and the preview polylines.

#include "toolpath/slicing/SlicingTypes.h"

#include "geometry/Aabb.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

class Mesh;
class Scene;

namespace SlicerScene {

// The installed view's main scene, or null.
Scene* mainScene();
// The world matrix of the active coordinate system; the identity without a
// view or without an active coordinate-system node.
glm::mat4 activeFrame();

// The mesh's triangles (three vertices each) under `matrix` times its world
// matrix; nothing for a null mesh or one without geometry.
std::vector<glm::vec3> meshTriangles(const Mesh* mesh, const glm::mat4& matrix);
// All meshes' triangles in order, each under `matrix` times its world matrix;
// `box`, when given, is extended by every vertex.
std::vector<glm::vec3> meshesTriangles(const std::vector<Mesh*>& meshes, const glm::mat4& matrix,
                                       glm::AABB* box);

// The box of the points.
glm::AABB boundsOf(const std::vector<glm::vec3>& points);

// "Plane:" and the height, one line per plane, on standard output.
void printPlanes(const std::vector<float>& planes);
// "polygon size:%d\n" with the number of planes.
void printPolygonSize(std::size_t planes);

// Segment pairs of every contour: closed (each point to the next, the last
// to the first) or open (each point to the next).
void appendClosedSegments(const std::vector<struct Contour>& plane, glm::vec3 colour,
                          std::vector<glm::vec3>& positions, std::vector<glm::vec3>& colours);
std::vector<glm::vec3> openSegments(const std::vector<struct Contour>& plane);

// Adds a "gcode_polyline" mesh of the segment pairs to the main scene, which
// owns it; also when the lists are empty. Nothing without a view.
void addPreview(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& colours);

} // namespace SlicerScene
