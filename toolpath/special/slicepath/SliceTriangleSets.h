#pragma once
// Slice triangles held once: an order that treats coordinates closer than
// 0.001 as equal, and the records the knife search reads.

#include "toolpath/slicing/SlicingTypes.h"
#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

#include <set>
#include <vector>

// The nine vertex coordinates compared in order (a.x, a.y, a.z, b.x, ...),
// a pair closer than 0.001 counting as equal.
struct FuzzyTriangleLess
{
    bool operator()(const Triangle& a, const Triangle& b) const;
};

using SliceTriangleSet = std::set<Triangle, FuzzyTriangleLess>;

std::vector<Triangle_CL> toTriangleRecords(const SliceTriangleSet& set);
std::vector<Triangle_CL> toTriangleRecords(const std::vector<Triangle>& triangles);
