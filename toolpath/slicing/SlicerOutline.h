#pragma once
// How the slicer's conversions build polygons and outline meshes.

#include "toolpath/slicing/SlicingTypes.h"

#include "geometry/Polygon.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

class Mesh;

namespace SlicerOutline {

// A polygon of the points, each point that exactly repeats the one kept
// before it left out; closed when the first and last given points lie
// within 1e-4 in x and y.
glm::polygon polygonFromPoints(const std::vector<glm::dvec2>& points);

// The points of a contour with points, the first repeated once more, as
// polygonFromPoints makes them.
glm::polygon contourPolygon(const struct Contour& contour);

// The outline mesh of the vertex list: kind 2, named and labelled
// "cubeMesh", a matcap material of its own, at the origin. An empty list
// raises std::out_of_range and makes no mesh.
Mesh* outlineMesh(const std::vector<glm::vec3>& vertices);

// Twice the shoelace area of the points (closing edge implied), absolute,
// in double; 0 below three points.
double absoluteArea(const std::vector<glm::dvec2>& points);

} // namespace SlicerOutline
