#pragma once
// The slice-path generator: cutter-centre polylines that follow a model
// layer by layer. Its work lives in the files beside this one; the members
// are thin calls.

#include "toolpath/slicing/SlicingTypes.h"
#include "toolpath/special/slicepath/SlicePathRecords.h"

#include <glm/vec3.hpp>

#include <vector>

struct ContourParam;

class SlicePathGenerator
{
public:
    // Each outer-flagged contour grown by `radius` on its own (holes left
    // out, nothing merged), flags copied, at the height of the first input
    // point. An empty list, or a first contour without points, gives none.
    std::vector<struct Contour> unionSliceContours(const std::vector<struct Contour>& contours,
                                                   float radius) const;

    // For every point, the height of the highest triangle above its x and
    // y less `shift`, or -10000 where none lies above 0. Empty when either
    // list is. Runs on the OpenCL device of the compute rule; when none
    // works, one line on standard error names the failure and the
    // processor twin gives the same heights.
    std::vector<float> generateHeightMap(const std::vector<Point_CL>& points,
                                         const std::vector<Triangle_CL>& triangles,
                                         float shift) const;
    // The cutter's footprint on a square grid of `step` round its centre,
    // row by row from (-r, -r): z 0 inside the radius, 10000 outside.
    // Empty for a step that is not positive.
    std::vector<glm::vec3> generateKniefHeightMap(const ContourParam& param, float step) const;

    // Whether the cutter of `param` standing at `cutter` with its tip at
    // height z touches the model point q, by cutter type (KnifeChecks.h);
    // the half angle is in degrees.
    bool checkKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                             const ContourParam& param) const;
    bool checkBallKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                                 const ContourParam& param) const;
    bool checkFlatKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                                 const ContourParam& param) const;
    bool checkTraperKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                                   const ContourParam& param) const;
};
