#pragma once
// The records the surface kernels read, laid out as in their OpenCL C
// (4-byte fields, each directly after the previous one).

#include <cstdint>

struct Point_CL
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
static_assert(sizeof(Point_CL) == 12, "the kernels read 12-byte points");

struct Triangle_CL
{
    Point_CL a, b, c;
};
static_assert(sizeof(Triangle_CL) == 36, "the kernels read 36-byte triangles");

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
