#pragma once
// The processor twins of the knife search's kernels (refine_bisect and
// point_to_triangle, with the same float operations in the same order),
// and the batched search over one contour that runs on them.

#include "toolpath/slicing/SlicingTypes.h"
#include "toolpath/special/slicepath/XyAabbGrid.h"
#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

#include <glm/vec3.hpp>

#include <vector>

struct ContourParam;

// The nearest point of the triangle to p; `isOuter` becomes whether p lies
// on the side its normal (b - a) x (c - a) points to, and is left alone for
// a triangle without area (whose first vertex is returned).
Point_CL pointToTriangleTwin(const Point_CL& p, const Triangle_CL& triangle, bool& isOuter);

// One slot of refine_bisect: ten halvings between the blocked end `prev`
// and the free end `next`, moving `point` (x and y only). Bit 0 of the
// flag is set when a step found the position free with the nearest
// triangle's outer side facing it.
void refineBisectTwin(Point_CL& point, Point_CL& prev, Point_CL& next, int& flag,
                      const std::vector<Triangle_CL>& candidates, float z, int toolType,
                      float radius, float halfAngle);

// What one search did, for looking at.
struct KnifeSearchTrace
{
    std::vector<int> batchSizes;
};

// The last free cutter positions along the contour's samples (step 0.05,
// smoothed over the cutter radius), at the contour's height, in batches of
// `batch` samples whose candidates come from the grid under their box
// widened by 3r + 2. `triangleCapacity` grows to the largest batch's
// candidate count, as the device buffers do. Samples never found free
// give no point.
std::vector<glm::vec3>
findNonOverCutPositionXyGridTwin(const struct Contour& contour, int batch, int& triangleCapacity,
                                 const XyGridHost& grid, const std::vector<Triangle_CL>& triangles,
                                 const ContourParam& param, KnifeSearchTrace* trace = nullptr);

// The twin of findNonOverCutPositionGpu: per batch the candidates are the
// triangles whose box meets the box of the batch's points (x, y, z + r)
// widened by 3r + 2 on every axis, in list order; each of ten steps tests
// the cutter against the nearest point of the nearest candidate (the first
// on ties; none: the origin, on the outer side).
std::vector<glm::vec3> findNonOverCutPositionGpuTwin(const struct Contour& contour, int batch,
                                                     int& triangleCapacity,
                                                     const std::vector<Triangle_CL>& triangles,
                                                     const ContourParam& param,
                                                     KnifeSearchTrace* trace = nullptr);

// intersect_aabb's twin: whether the triangle's box meets [low, high] on
// all three axes, bounds included.
bool triangleBoxMeets(const Triangle_CL& triangle, const Point_CL& low, const Point_CL& high);

// One step of the host bisection: the free end or the blocked end moves to
// the current point, which moves to their middle; the flag is set when the
// position is free with the nearest triangle's outer side facing it.
void hostBisectStep(Point_CL& point, Point_CL& prev, Point_CL& next, bool& flag,
                    const Point_CL& nearest, bool nearestOuter, float z, const ContourParam& param);
