#pragma once
// Nesting and orientation of one slicing plane's contours: orientation from
// the shoelace area, nesting from the parity of a ray's crossings with the
// edges of all other contours. Outer boundaries end up counter-clockwise,
// holes clockwise (seen from +z); only x and y are read.

#include "toolpath/slicing/SlicingTypes.h"

#include <vector>

struct bounding_box
{
    double xMin;
    double xMax;
    double yMin;
    double yMax;
};

// Sets `external` and `clockwise` of every contour and reverses the points
// where the orientation disagrees. A contour without points raises
// std::out_of_range.
void ray_casting(std::vector<struct Contour>& contours);

// Whether the point lies inside the contours other than `contourIndex`, by
// the parity of the crossings of a ray from the lower left of the box.
// Crossings are decided by the sides the points lie on, not by a computed
// crossing point; a ray through a vertex counts it once when the boundary
// passes through it and zero or two times when it only touches the ray.
bool contains(glm::vec3 point, const bounding_box& box, const std::vector<LineSegment>& segments,
              int contourIndex);

// The ray from just left of the box at its lowest y to the point.
LineSegment create_ray(glm::vec3 point, const bounding_box& box, int contourIndex);
// Whether two segments meet, by the crossing point of their lines
// (parallel and collinear pairs never do).
bool ray_intersect(LineSegment s1, LineSegment s2);
bool is_inside(const LineSegment& segment, glm::vec3 p);
void add_point(glm::vec3 from, glm::vec3 to, std::vector<LineSegment>& segments, bounding_box* box,
               bool first, int contourIndex);
void update_bounding_box(glm::vec3 point, bounding_box* box);
bool insided_bounding_box(glm::vec3 point, const bounding_box& box);
bounding_box create_bounding_box();
