#pragma once
// The probe points and segments of the narrowest-gap search, laid out as
// the device kernel reads them (little-endian, no padding). A line index
// groups probe points and segments: a probe is never measured against a
// segment of its own index.

#include <cstdint>

struct Point_LineIndex_CL
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t line_index = 0;
};
static_assert(sizeof(Point_LineIndex_CL) == 16, "the kernel reads 16-byte probe points");

struct LineData_CL
{
    Point_LineIndex_CL a; // start; its line_index equals the segment's
    Point_LineIndex_CL b; // end; the same index
    int32_t line_index = 0;
};
static_assert(sizeof(LineData_CL) == 36, "the kernel reads 36-byte segments");
