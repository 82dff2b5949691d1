#pragma once
// Whether a straight link segment crosses any edge of a polygon list.

#include <vector>

namespace glm {
struct polygon;
}

namespace Utility::contour {

// True when the segment (x1, y1)-(x2, y2) meets an edge of any polygon
// (each taken as closed); parallel edges never count.
bool segmentCrossesPolygons(const std::vector<glm::polygon>& polygons, double x1, double y1,
                            double x2, double y2);
// The same for one polygon.
bool segmentCrossesPolygon(const glm::polygon& polygon, double x1, double y1, double x2, double y2);

} // namespace Utility::contour
