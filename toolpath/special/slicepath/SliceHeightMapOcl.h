#pragma once
// The height map of generate_height_map on the OpenCL device the compute
// rule picks (geometry/gpu): raw values, as heightMapTwin gives them. The
// host buckets the points on the twin's grid (SlicePointGrid.h) and lists
// for each cell the triangles whose box meets it; the kernel takes one
// point a work item over its cell's list.

#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

#include <string>
#include <vector>

// Throws std::runtime_error "OpenCL error at <step>, code=<status>" at the
// first failing call, or "clBuildProgram failed" after writing the build
// log to standard error; everything made so far is released. Without a
// platform the error names "clGetPlatformIDs", without a usable device
// "clGetDeviceIDs".
std::vector<float> heightMapOpenCL(const std::vector<Point_CL>& points,
                                   const std::vector<Triangle_CL>& triangles);

// Returns for status 0, else throws the error above for `step`.
void checkClError(int status, const std::string& step);
