#pragma once
// A point of the viewer parser's path: a position in millimetres (after the
// unit switch), the rotary value in degrees, and what the point belongs to.

#include <cstdint>

struct Point4D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double a = 0.0;
    // 1 for a cutting point, 0 for a rapid or spindle-off point.
    float color = 0.0f;
    std::int32_t line = 0;
    std::int32_t tool = 0;
    std::int32_t toolpath = 0;
};
