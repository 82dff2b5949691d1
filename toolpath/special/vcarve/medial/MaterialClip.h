#pragma once
// Keeps the parts of a sampled polyline that lie in the material: inside an
// odd number of the integer contours.

#include "toolpath/special/vcarve/medial/VoronoiEdgeSampling.h"

#include "geometry/clipper2/Clipper2Core.h"

#include <vector>

namespace segment_voronoi::detail {

class MaterialClip
{
public:
    // `margin` widens every box comparison (the scaled point tolerance).
    MaterialClip(const Clipper2Lib::PathsD& integerContours, double margin);

    // The pieces of `points` in the material, as the polygon clipper returns
    // them when the polyline comes near a contour edge; else the whole
    // polyline or nothing, by its first point.
    std::vector<std::vector<SamplePoint>> clip(const std::vector<SamplePoint>& points) const;

private:
    struct Box
    {
        double minX, minY, maxX, maxY;
    };
    bool nearAnyEdge(const Box& box) const;
    bool overlaps(const Box& a, const Box& b) const;

    const Clipper2Lib::PathsD& contours_;
    double margin_;
    std::vector<Box> contourBoxes_;
    // Edge boxes in a uniform grid, so that a box test looks at nearby edges only.
    std::vector<Box> edgeBoxes_;
    std::vector<std::vector<uint32_t>> cells_;
    Box extent_{0, 0, 0, 0};
    double cellSize_ = 1;
    long columns_ = 0;
    long rows_ = 0;
};

} // namespace segment_voronoi::detail
