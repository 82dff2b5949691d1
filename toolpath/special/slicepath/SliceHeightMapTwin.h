#pragma once
// The processor twin of the kernel generate_height_map: for every query
// point, the highest plane height of a triangle above its x and y, raised
// from 0 by a maximum on the float's integer bits (so only positive heights
// count). Same float operations in the same order as the kernel; it serves
// when no OpenCL device works and is the kernels' test oracle.

#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

#include <vector>

// One value per point, in point order; 0 where no positive height reaches.
// Each triangle is tested only against the points in the grid cells under
// its box (SlicePointGrid.h), which gives the values of testing every pair.
std::vector<float> heightMapTwin(const std::vector<Point_CL>& points,
                                 const std::vector<Triangle_CL>& triangles);

// The kernel's test of one pair: raises `height` when the triangle lies
// above the point.
void raiseHeightTwin(const Point_CL& point, const Triangle_CL& triangle, float& height);

// The heights as the generator reads them: a value within 1e-6 of 0 (no
// triangle above) becomes -10000, every other value h becomes h - shift.
void finishHeightMap(std::vector<float>& heights, float shift);
