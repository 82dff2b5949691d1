#pragma once
// OpenCL C program texts shared by the slice-path generator and the
// surface detectors, compiled at run time; the records match
// SlicePathRecords.h.
//
// kernel_source_aabb: Point_CL, Triangle_CL and intersect_triangles, which
// flags, per point of a batch and triangle, whether the triangle's box
// meets the cube of half-width 1 around the point.
// kernel_source_p0 and kernel_source_p1, passed together as one program:
// Point_CL, Triangle_CL, NearInfo_CL and calcVertexCurvature, which fits a
// quadric to each point's neighbours (mean and four times the Gaussian
// curvature; NaN for a singular fit); ClosetInfo_CL, the point helpers
// (dot_p and cross_p, since dot and cross are OpenCL built-ins) and
// generate_height_map, whose processor twin is SliceHeightMapTwin.

extern const char* const kernel_source_aabb;
extern const char* const kernel_source_p0;
extern const char* const kernel_source_p1;
