#pragma once
// The OpenCL set of the knife search: the device of the compute rule, its
// context and queue, the two programs of the slice-path kernels, the
// kernels calc, intersect_aabb and refine_bisect and the six buffers of a
// batch of n samples against m triangles. Handles are OpenCL's reference
// counted objects: each one initOpenCL makes holds one reference, which
// releaseOpenCL drops.

#include "toolpath/special/slicepath/SlicePathClHandles.h"
#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

#include <vector>

// Fills every handle: points (n), triangles (m), closest infos (n x m,
// sample-major), prev and next points (n) and flags (n ints); calc gets
// its arguments 0 to 5, refine_bisect 0 to 4. Every call is checked: the
// first failure throws std::runtime_error ("OpenCL error at <step>,
// code=<status>", or "clBuildProgram failed") after releasing what was
// made, every handle left null. The context and programs are the device's
// shared ones (built once a process); a build log longer than one byte
// goes to standard error after the build that made it, also with warnings.
void initOpenCL(cl_platform_id& platform, cl_device_id& device, cl_context& context,
                cl_command_queue& queue, cl_program& program, cl_program& aabbProgram,
                cl_kernel& calcKernel, cl_kernel& aabbKernel, cl_kernel& refineKernel,
                cl_mem& points, cl_mem& triangles, cl_mem& closestInfos, cl_mem& prevPoints,
                cl_mem& nextPoints, cl_mem& flags, int n, int m, float radiusSquared);

// Drops the reference of every handle that is not null and nulls it, so a
// second call does nothing. The platform and device are not counted.
void releaseOpenCL(cl_platform_id& platform, cl_device_id& device, cl_context& context,
                   cl_command_queue& queue, cl_program& program, cl_program& aabbProgram,
                   cl_kernel& calcKernel, cl_kernel& aabbKernel, cl_kernel& refineKernel,
                   cl_mem& points, cl_mem& triangles, cl_mem& closestInfos, cl_mem& prevPoints,
                   cl_mem& nextPoints, cl_mem& flags);

// The inputs intersect_aabb reads, as findNonOverCutPositionGpu expects
// them: a two-point box buffer, a copy of `triangles` and one result byte
// per triangle, bound as its arguments 0 to 2. Throws as initOpenCL does;
// handles made before a failure are released and nulled.
void prepareAabbCandidates(cl_context context, cl_kernel aabbKernel,
                           const std::vector<Triangle_CL>& triangles, cl_mem& boxBuffer,
                           cl_mem& aabbTrianglesBuffer, cl_mem& aabbResultBuffer);

// Drops one buffer's reference and nulls the handle; null does nothing.
void releaseClBuffer(cl_mem& buffer);

// One driver call's set, released with the object.
struct SlicePathOclSet
{
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    cl_context context = nullptr;
    cl_command_queue queue = nullptr;
    cl_program program = nullptr, aabbProgram = nullptr;
    cl_kernel calcKernel = nullptr, aabbKernel = nullptr, refineKernel = nullptr;
    cl_mem points = nullptr, triangles = nullptr, closestInfos = nullptr, prevPoints = nullptr,
           nextPoints = nullptr, flags = nullptr;
    // intersect_aabb's inputs (prepareAabbCandidates), when made.
    cl_mem box = nullptr, aabbTriangles = nullptr, aabbResult = nullptr;

    SlicePathOclSet() = default;
    SlicePathOclSet(const SlicePathOclSet&) = delete;
    SlicePathOclSet& operator=(const SlicePathOclSet&) = delete;
    ~SlicePathOclSet() { release(); }

    // initOpenCL over the members (released first when already open).
    void open(int n, int m, float radiusSquared);
    void release();
};
