#pragma once
// The records the slice-path kernels and the surface detectors' kernels
// read, laid out as in their OpenCL C: 4-byte fields one after the other,
// flags as single bytes (never bool, whose size the device may choose).

#include <cstddef>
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

// The nearest point of one triangle to one sample.
struct ClosetInfo_CL
{
    Point_CL closet_point;
    uint8_t relation = 0; // 1: on the side the normal (b - a) x (c - a) points to
    uint8_t padding0[3] = {};
    float dist_sqrd = 0.0f;
    uint8_t intersect_knief = 0; // never written by the kernels
    uint8_t padding1[3] = {};
};
static_assert(sizeof(ClosetInfo_CL) == 24, "the kernels read 24-byte nearest points");
static_assert(offsetof(ClosetInfo_CL, relation) == 12 && offsetof(ClosetInfo_CL, dist_sqrd) == 16 &&
                  offsetof(ClosetInfo_CL, intersect_knief) == 20,
              "the nearest-point fields sit where the kernels read them");
