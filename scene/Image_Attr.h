#pragma once
// How an image mesh is processed: eleven numbers (the third, fourth and
// fifth are brightness, contrast and gamma), the trace flag and the trace
// cut-off and threshold. Copied whole.

#include <array>
#include <cstdint>

struct Image_Attr
{
    std::array<double, 11> values{};
    bool trace = false;
    int32_t cutOff = 0;
    int32_t threshold = 0;

    double brightness() const { return values[2]; }
    double contrast() const { return values[3]; }
    double gamma() const { return values[4]; }
};
