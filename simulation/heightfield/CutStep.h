#pragma once
// One queued move of the height-field simulation: the end of the move in
// cells (x and y) and world units (z), with the path vertex's flag byte and
// cutter index copied along.

#include <cstdint>

struct CutStep
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint8_t flag = 0;
    int toolIndex = 0;
};
