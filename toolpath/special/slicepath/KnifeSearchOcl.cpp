/*
 * Walks a contour in batches of samples and lets an OpenCL kernel slide the samples of a batch,
 * one work item per slot, to the last place where the cutter is free. For each batch the host
 * picks candidate triangles from the grid, uploads them with three point arrays, sets the kernel
 * arguments, runs the kernel and reads back points and flags. The device set made by open() is
 * shared by later searches, and its kernel arguments and buffers are overwritten per batch, so two
 * searches must not run at once on one object.
 */
#include "toolpath/special/slicepath/KnifeSearchOcl.h"

#include "toolpath/special/slicepath/KnifeChecks.h"
#include "toolpath/special/slicepath/SliceContourSampling.h"
#include "toolpath/special/slicepath/SliceHeightMapOcl.h"
#include "toolpath/special/slicepath/SlicePathOpenCL.h"

#include "toolpath/engine/ContourParam.h"

#include <CL/cl.h>

#include <algorithm>
#include <stdexcept>

struct KnifeSearchOcl::Impl
{
    SlicePathOclSet set;
    int batch = 0;

    // OpenCL refuses a buffer of zero bytes, so the size is raised to at least 4. The caller owns
    // the returned handle and has to release it.
    cl_mem buffer(size_t bytes, const char* step)
    {
        cl_int status = CL_SUCCESS;
        cl_mem made = clCreateBuffer(set.context, CL_MEM_READ_WRITE, std::max<size_t>(bytes, 4),
                                     nullptr, &status);
        checkClError(status, step);
        return made;
    }

    // The write blocks (CL_TRUE), so the host memory behind `data` may be changed or freed as soon
    // as this returns.
    void write(cl_mem target, const void* data, size_t bytes, const char* step)
    {
        checkClError(
            clEnqueueWriteBuffer(set.queue, target, CL_TRUE, 0, bytes, data, 0, nullptr, nullptr),
            step);
    }
};

KnifeSearchOcl::KnifeSearchOcl() : impl(std::make_unique<Impl>())
{
}

// Defaulted here and not in the header, because unique_ptr needs the complete Impl to delete it.
KnifeSearchOcl::~KnifeSearchOcl() = default;

void KnifeSearchOcl::open(int batch, int triangleSlots, float radiusSquared)
{
    Impl& d = *impl;
    // The batch size is the stride of the loop in search(), so it must be at least 1 or that loop
    // would not advance.
    d.batch = std::max(batch, 1);
    d.set.open(d.batch, std::max(triangleSlots, 1), radiusSquared);
}

std::vector<glm::vec3> KnifeSearchOcl::search(const struct Contour& contour, const XyGridHost& grid,
                                              const std::vector<Triangle_CL>& triangles,
                                              const ContourParam& param, int& triangleCapacity,
                                              KnifeSearchTrace* trace)
{
    Impl& d = *impl;
    SlicePathOclSet& set = d.set;
    std::vector<glm::vec3> result;
    // A null kernel means there is nothing to run, and it also keeps the initial batch of 0 away
    // from the loop below.
    if (contour.points.empty() || set.refineKernel == nullptr)
        return result;
    const float z = contour.points.front().z;
    const float r = param.toolRadius;
    const float halfAngle = knifeHalfAngleRadians(param.toolHalfAngle);
    const cl_int toolType = param.toolType;
    glm::polygon outline;
    for (const glm::vec3& p : contour.points)
        outline.points.emplace_back(p.x, p.y);
    const SliceSamples samples = samplePolygonWithNormal(outline, 0.05, r);
    const float widen = 3.0f * r + 2.0f;
    const size_t slotCount = static_cast<size_t>(d.batch);
    // With 250 samples and a batch of 100 the passes hold 100, 100 and 50 samples; `first` is the
    // offset of the pass in the sample list.
    for (size_t first = 0; first < samples.size(); first += slotCount) {
        const size_t count = std::min(samples.size() - first, slotCount);
        if (trace)
            trace->batchSizes.push_back(static_cast<int>(count));
        float minX = 3.402823466e+38f, minY = minX, maxX = -minX, maxY = -minX;
        for (size_t j = 0; j < count; ++j) {
            const glm::vec2& p = samples[first + j].first;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        const std::vector<Triangle_CL> candidates =
            gridCandidates(grid, triangles, minX - widen, minY - widen, maxX + widen, maxY + widen);
        // `triangleCapacity` must describe the buffer now in the set, since it alone decides
        // whether the upload fits. With room for 500 and 620 candidates, the buffer is replaced by
        // one of 620. The kernel still refers to the old buffer then, so argument 3 has to be set
        // again.
        if (static_cast<int>(candidates.size()) > triangleCapacity) {
            triangleCapacity = static_cast<int>(candidates.size());
            releaseClBuffer(set.triangles);
            set.triangles =
                d.buffer(static_cast<size_t>(triangleCapacity) * sizeof(Triangle_CL), "triangles");
            checkClError(clSetKernelArg(set.refineKernel, 3, sizeof(cl_mem), &set.triangles),
                         "refine arg3");
        }
        std::vector<Point_CL> points(slotCount), prev(slotCount), next(slotCount);
        for (size_t j = 0; j < count; ++j) {
            const glm::vec2& p = samples[first + j].first;
            const glm::vec2& n = samples[first + j].second;
            points[j] = {p.x, p.y, z + r};
            prev[j] = {p.x - r * n.x, p.y - r * n.y, z + r};
            next[j] = {p.x + r * n.x, p.y + r * n.y, z + r};
        }
        // An empty vector may hand out a null pointer, which the write call rejects. The kernel
        // learns from argument 6 that there are 0 triangles.
        if (!candidates.empty())
            d.write(set.triangles, candidates.data(), candidates.size() * sizeof(Triangle_CL),
                    "write triangles");
        // Whole batches are written even when the last one is short; the slots past `count` hold
        // value-initialised points.
        d.write(set.points, points.data(), slotCount * sizeof(Point_CL), "write points");
        d.write(set.prevPoints, prev.data(), slotCount * sizeof(Point_CL), "write prev points");
        d.write(set.nextPoints, next.data(), slotCount * sizeof(Point_CL), "write next points");
        const cl_int realPoints = static_cast<cl_int>(count);
        const cl_int realTriangles = static_cast<cl_int>(candidates.size());
        checkClError(clSetKernelArg(set.refineKernel, 5, sizeof(cl_int), &realPoints),
                     "refine arg5");
        checkClError(clSetKernelArg(set.refineKernel, 6, sizeof(cl_int), &realTriangles),
                     "refine arg6");
        checkClError(clSetKernelArg(set.refineKernel, 7, sizeof(float), &z), "refine arg7");
        checkClError(clSetKernelArg(set.refineKernel, 8, sizeof(cl_int), &toolType), "refine arg8");
        checkClError(clSetKernelArg(set.refineKernel, 9, sizeof(float), &r), "refine arg9");
        checkClError(clSetKernelArg(set.refineKernel, 10, sizeof(float), &halfAngle),
                     "refine arg10");
        // The global size stays at the full batch, with the real count passed as argument 5. No
        // events link the commands, so the reads below rely on the queue keeping their order.
        checkClError(clEnqueueNDRangeKernel(set.queue, set.refineKernel, 1, nullptr, &slotCount,
                                            nullptr, 0, nullptr, nullptr),
                     "clEnqueueNDRangeKernel");
        std::vector<cl_int> flags(slotCount, 0);
        checkClError(clEnqueueReadBuffer(set.queue, set.points, CL_TRUE, 0,
                                         slotCount * sizeof(Point_CL), points.data(), 0, nullptr,
                                         nullptr),
                     "read points");
        checkClError(clEnqueueReadBuffer(set.queue, set.flags, CL_TRUE, 0,
                                         slotCount * sizeof(cl_int), flags.data(), 0, nullptr,
                                         nullptr),
                     "read flags");
        // Slots past `count` belong to no sample and are skipped. The kernel worked at z + r, but
        // the result goes back to the contour's height.
        for (size_t j = 0; j < count; ++j)
            if (flags[j] > 0)
                result.emplace_back(points[j].x, points[j].y, z);
    }
    return result;
}
