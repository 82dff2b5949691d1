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
    // The start and the end. Their line indices bound the indices of the
    // segment's contour (both the segment's own for a lone segment): a
    // probe of the same contour is measured only where it faces the
    // segment.
    Point_LineIndex_CL a;
    Point_LineIndex_CL b;
    int32_t line_index = 0;
};
static_assert(sizeof(LineData_CL) == 36, "the kernel reads 36-byte segments");
