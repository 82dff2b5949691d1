#pragma once
// Vertex curvature of a whole topology at once and the triangles near each
// corner point, as OpenCL kernels (calcVertexCurvature, intersect_triangles)
// with processor twins that compute the same values: without a platform or
// device, or on any OpenCL failure, the twins answer.

#include "recommend/detect/CurvatureRecords.h"
#include "recommend/detect/NarrowGapSearch.h"
#include "recommend/detect/TriangleTopology.h"
#include "toolpath/slicing/SlicingTypes.h"

#include <string>
#include <vector>

namespace detect {

// The first 20 outgoing half-edges' ends, face normals and signed weights,
// then the point itself when fewer than 20 were taken.
NearInfo_CL nearInfoOf(const TvTopoPoint& point);

struct CurvatureTable
{
    std::vector<float> mean;  // (c1 + c3) / 2; NaN for a singular fit
    std::vector<float> gauss; // 4 c1 c3 - c2², four times the processor's K
    bool onDevice = false;
    std::string deviceError;
};

CurvatureTable vertexCurvatureTable(const std::vector<Point_CL>& points,
                                    const std::vector<NearInfo_CL>& infos, GapDevice device);
// The kernel's work for one point, on the processor.
void vertexCurvatureTwin(const Point_CL& point, const NearInfo_CL& info, float& mean, float& gauss);

struct TriangleSearch
{
    // For each corner point (three per triangle, in order), the triangles
    // whose box meets the cube of half-width 1 around it, in order.
    std::vector<std::vector<int32_t>> near;
    bool onDevice = false;
    std::string deviceError;
};

TriangleSearch searchTriangles(const std::vector<Triangle>& triangles, GapDevice device);

} // namespace detect
