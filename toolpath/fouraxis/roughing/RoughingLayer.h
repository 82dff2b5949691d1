#pragma once
// One planning slice: a plane of constant planning Z and its closed contours
// as chains of pieces (the last piece ends where the first begins).

#include "toolpath/fouraxis/roughing/AtomicSegment.h"

#include <cstdint>
#include <vector>

namespace CoarsePath4d {

struct RoughingLayer
{
    std::int32_t Slice = 0; // the index slicing gave the layer
    float Height = 0.0f;    // planning Z of the plane
    std::vector<std::vector<AtomicSegment>> Contours;
};

} // namespace CoarsePath4d

namespace Path4d {
using CoarsePath4d::RoughingLayer;
} // namespace Path4d
