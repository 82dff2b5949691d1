#pragma once
// The guided machining modes of a project.

#include <cstdint>

enum class SchemeType : int32_t {
    None = -1, // no mode chosen yet
    CNC2D = 0,
    Laser = 1,
    Relief3D = 2,
    Relief4D = 3,
    CNC3D = 4,
    PCB = 5,
    Custom3D = 30,
    Custom4D = 40,
};

// The four-axis modes keep a stock shape and one size per shape.
inline bool isFourAxisScheme(SchemeType scheme)
{
    return scheme == SchemeType::Relief4D || scheme == SchemeType::Custom4D;
}
