/*
 * Finds cutter positions along a slice contour that don't cut into the model, with the triangle
 * work on an OpenCL device and the search itself on the host. The contour is sampled and handled
 * in batches. For each batch a box test on the device picks nearby triangles, then every search
 * step uploads the points, reads back one record per point and triangle, and lets hostBisectStep
 * update each sample. The triangle and result buffers are passed by reference and outlive the
 * call, so the caller must keep the handles and the capacity it gets back.
 */
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "toolpath/special/slicepath/KnifeSearchTwin.h"
#include "toolpath/special/slicepath/SliceContourSampling.h"
#include "toolpath/special/slicepath/SliceHeightMapOcl.h"
#include "toolpath/special/slicepath/SlicePathOpenCL.h"

#include "toolpath/engine/ContourParam.h"

#include <CL/cl.h>

#include <algorithm>
#include <stdexcept>

namespace {

// A null buffer counts as holding nothing, so the size checks below treat it like one that is too
// small.
size_t clBufferBytes(cl_mem buffer)
{
    size_t bytes = 0;
    if (buffer == nullptr)
        return 0;
    checkClError(clGetMemObjectInfo(buffer, CL_MEM_SIZE, sizeof(bytes), &bytes, nullptr),
                 "clGetMemObjectInfo");
    return bytes;
}

cl_mem freshBuffer(cl_context context, cl_mem_flags flags, size_t bytes, const char* step)
{
    cl_int status = CL_SUCCESS;
    // OpenCL refuses a buffer of zero bytes, which a capacity of 0 would ask for, so at least one
    // byte is requested.
    cl_mem made = clCreateBuffer(context, flags, std::max<size_t>(bytes, 1), nullptr, &status);
    checkClError(status, step);
    return made;
}

// The write blocks, so the caller's host memory may be changed or freed as soon as this returns.
void writeBlocking(cl_command_queue queue, cl_mem target, const void* data, size_t bytes,
                   const char* step)
{
    checkClError(clEnqueueWriteBuffer(queue, target, CL_TRUE, 0, bytes, data, 0, nullptr, nullptr),
                 step);
}

void readBlocking(cl_command_queue queue, cl_mem source, void* data, size_t bytes, const char* step)
{
    checkClError(clEnqueueReadBuffer(queue, source, CL_TRUE, 0, bytes, data, 0, nullptr, nullptr),
                 step);
}

} // namespace

std::vector<glm::vec3> SlicePathGenerator::findNonOverCutPositionGpu(
    const struct Contour& contour, cl_context context, cl_command_queue queue, cl_kernel calcKernel,
    cl_mem pointsBuffer, cl_mem& trianglesBuffer, cl_mem& closestInfosBuffer, int batch,
    int& triangleCapacity, cl_kernel aabbKernel, cl_mem boxBuffer, cl_mem aabbTrianglesBuffer,
    cl_mem aabbResultBuffer, const std::vector<Triangle_CL>& triangles, const ContourParam& param,
    KnifeSearchTrace* trace) const
{
    (void)aabbTrianglesBuffer; // bound to intersect_aabb by the caller, never touched here
    std::vector<glm::vec3> result;
    if (contour.points.empty() || batch < 1)
        return result;
    const size_t slotCount = static_cast<size_t>(batch);
    // Each upload fills every slot of a batch, even in a short last batch, so the buffer must have
    // room for all of them.
    if (clBufferBytes(pointsBuffer) < slotCount * sizeof(Point_CL))
        throw std::invalid_argument("the points buffer holds fewer samples than a batch");
    triangleCapacity = std::max(triangleCapacity, 0);

    // The contour is taken as flat: the first point's height serves for all samples and for the
    // returned positions.
    const float z = contour.points.front().z;
    const float r = param.toolRadius;
    glm::polygon outline;
    for (const glm::vec3& p : contour.points)
        outline.points.emplace_back(p.x, p.y);
    const SliceSamples samples = samplePolygonWithNormal(outline, 0.05, r);
    const float widen = 3.0f * r + 2.0f;

    for (size_t first = 0; first < samples.size(); first += slotCount) {
        const size_t count = std::min(samples.size() - first, slotCount);
        if (trace)
            trace->batchSizes.push_back(static_cast<int>(count));
        // Sized for the full batch, not for count. With 250 samples and a batch of 100 the last
        // round has 50 live slots; the remaining ones are uploaded but their results are never
        // read.
        std::vector<Point_CL> points(slotCount), prev(slotCount), next(slotCount);
        // An inverted box, so that the first sample sets both corners.
        Point_CL box[2] = {{3.402823466e+38f, 3.402823466e+38f, 3.402823466e+38f},
                           {-3.402823466e+38f, -3.402823466e+38f, -3.402823466e+38f}};
        for (size_t j = 0; j < count; ++j) {
            const glm::vec2& p = samples[first + j].first;
            const glm::vec2& n = samples[first + j].second;
            points[j] = {p.x, p.y, z + r};
            // The two ends of the search lie one radius to either side of the sample along its
            // normal: for r 2, a sample at (10, 0) and normal (1, 0) they are at x 8 and x 12.
            prev[j] = {p.x - r * n.x, p.y - r * n.y, z + r};
            next[j] = {p.x + r * n.x, p.y + r * n.y, z + r};
            box[0] = {std::min(box[0].x, p.x), std::min(box[0].y, p.y), std::min(box[0].z, z + r)};
            box[1] = {std::max(box[1].x, p.x), std::max(box[1].y, p.y), std::max(box[1].z, z + r)};
        }
        // The margin on every side is 3r + 2, so 8 for a radius of 2. Triangles outside the
        // widened box play no part in this batch.
        box[0] = {box[0].x - widen, box[0].y - widen, box[0].z - widen};
        box[1] = {box[1].x + widen, box[1].y + widen, box[1].z + widen};

        std::vector<Triangle_CL> candidates;
        if (!triangles.empty()) {
            // The box has to be on the device before the kernel is queued. The kernel's arguments
            // aren't set here: the caller must have bound them to these same buffers.
            writeBlocking(queue, boxBuffer, box, sizeof(box), "write aabb box");
            const size_t all = triangles.size();
            checkClError(clEnqueueNDRangeKernel(queue, aabbKernel, 1, nullptr, &all, nullptr, 0,
                                                nullptr, nullptr),
                         "clEnqueueNDRangeKernel intersect_aabb");
            // One byte per triangle, in the order of the triangles vector, so the result buffer
            // needs at least that many bytes.
            std::vector<unsigned char> meets(all, 0);
            readBlocking(queue, aabbResultBuffer, meets.data(), all, "read aabb result");
            for (size_t t = 0; t < all; ++t)
                if (meets[t])
                    candidates.push_back(triangles[t]);
        }
        const int candidateCount = static_cast<int>(candidates.size());

        // Room for the capacity in both buffers; a buffer from elsewhere
        // may hold less than the capacity it was passed with.
        const bool grows = candidateCount > triangleCapacity;
        // The capacity never shrinks between batches, which saves reallocating: after a batch with
        // 8 candidates, one with 5 keeps the room for 8.
        if (grows)
            triangleCapacity = candidateCount;
        const size_t capacity = static_cast<size_t>(triangleCapacity);
        if (grows || clBufferBytes(trianglesBuffer) < capacity * sizeof(Triangle_CL) ||
            clBufferBytes(closestInfosBuffer) < capacity * slotCount * sizeof(ClosetInfo_CL)) {
            // Both buffers are replaced together, as the size of each depends on the capacity.
            releaseClBuffer(trianglesBuffer);
            releaseClBuffer(closestInfosBuffer);
            trianglesBuffer = freshBuffer(context, CL_MEM_READ_WRITE,
                                          capacity * sizeof(Triangle_CL), "triangles");
            closestInfosBuffer =
                freshBuffer(context, CL_MEM_WRITE_ONLY,
                            capacity * slotCount * sizeof(ClosetInfo_CL), "closest infos");
        }
        const cl_int pointArg = static_cast<cl_int>(slotCount);
        const cl_int capacityArg = static_cast<cl_int>(capacity);
        // The arguments are set again for each batch because a reallocation above changes the
        // buffer handles.
        checkClError(clSetKernelArg(calcKernel, 0, sizeof(cl_mem), &pointsBuffer), "calc arg0");
        checkClError(clSetKernelArg(calcKernel, 1, sizeof(cl_mem), &trianglesBuffer), "calc arg1");
        checkClError(clSetKernelArg(calcKernel, 2, sizeof(cl_mem), &closestInfosBuffer),
                     "calc arg2");
        checkClError(clSetKernelArg(calcKernel, 3, sizeof(cl_int), &pointArg), "calc arg3");
        checkClError(clSetKernelArg(calcKernel, 4, sizeof(cl_int), &capacityArg), "calc arg4");
        if (capacity > 0) {
            std::vector<Triangle_CL> padded = candidates;
            // The kernel runs over the whole capacity, so the unused tail is filled with default
            // triangles instead of leftovers from an earlier batch. Their records are skipped
            // below, where k stops at candidateCount.
            padded.resize(capacity);
            writeBlocking(queue, trianglesBuffer, padded.data(), capacity * sizeof(Triangle_CL),
                          "write triangles");
        }

        std::vector<char> flags(slotCount, 0);
        // One row of capacity records per slot: with capacity 4, slot 2 and triangle 3 sit at
        // index 11. The row length is the capacity, not the candidate count.
        std::vector<ClosetInfo_CL> infos(candidateCount > 0 ? slotCount * capacity : 0);
        for (int step = 0; step < 10; ++step) {
            if (candidateCount > 0) {
                // The points are sent again in every step because hostBisectStep may have moved
                // them in the previous one.
                writeBlocking(queue, pointsBuffer, points.data(), slotCount * sizeof(Point_CL),
                              "write points");
                const size_t range[2] = {slotCount, capacity};
                checkClError(clEnqueueNDRangeKernel(queue, calcKernel, 2, nullptr, range, nullptr,
                                                    0, nullptr, nullptr),
                             "clEnqueueNDRangeKernel calc");
                // On an in-order queue this blocking read also waits for the kernel to finish.
                readBlocking(queue, closestInfosBuffer, infos.data(),
                             infos.size() * sizeof(ClosetInfo_CL), "read closest infos");
            }
            for (size_t j = 0; j < count; ++j) {
                // These defaults go to hostBisectStep when no triangle is near: the origin as
                // nearest point, marked as outer.
                Point_CL nearest{0.0f, 0.0f, 0.0f};
                bool nearestOuter = true;
                int bestIndex = -1;
                for (int k = 0; k < candidateCount; ++k) {
                    const ClosetInfo_CL& info = infos[j * capacity + static_cast<size_t>(k)];
                    // The strict comparison keeps the earliest triangle when distances are equal.
                    if (bestIndex < 0 ||
                        info.dist_sqrd <
                            infos[j * capacity + static_cast<size_t>(bestIndex)].dist_sqrd)
                        bestIndex = k;
                }
                if (bestIndex >= 0) {
                    const ClosetInfo_CL& info =
                        infos[j * capacity + static_cast<size_t>(bestIndex)];
                    nearest = info.closet_point;
                    nearestOuter = info.relation != 0;
                }
                // The flag carries over from step to step and is copied through a local bool
                // because the vector stores chars.
                bool flag = flags[j] != 0;
                hostBisectStep(points[j], prev[j], next[j], flag, nearest, nearestOuter, z, param);
                flags[j] = flag ? 1 : 0;
            }
        }
        for (size_t j = 0; j < count; ++j)
            if (flags[j])
                result.emplace_back(points[j].x, points[j].y, z);
    }
    return result;
}
