#pragma once
// The neighbourhood record the curvature kernel reads, laid out as in its
// OpenCL C; the point and triangle records are the slice-path kernels'.

#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

#include <cstdint>

// A point's neighbourhood: the ends of up to 20 outgoing half-edges (then
// the point itself when a slot is free), and their faces' unit normals and
// signed weights.
struct NearInfo_CL
{
    Point_CL near_points[20];
    int32_t real_near_point = 0;
    Point_CL near_face_normals[20];
    float near_face_areas[20] = {};
    int32_t real_near_face = 0;
};
static_assert(sizeof(NearInfo_CL) == 568, "the curvature kernel reads 568-byte neighbourhoods");
