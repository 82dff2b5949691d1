// The knife search's kernels on PoCL against their processor twins: the
// same points and the same kept samples.
#include "toolpath/special/slicepath/KnifeSearchOcl.h"
#include "toolpath/special/slicepath/KnifeSearchTwin.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"
#include "toolpath/special/slicepath/SlicePathOpenCL.h"

#include "tests/toolpath/special/slicepath/SliceContourTestKit.h"
#include "tests/toolpath/special/slicepath/SliceReliefKit.h"

#include "toolpath/engine/ContourParam.h"

#include <CL/cl.h>

#include <gtest/gtest.h>

using namespace slicetest;

TEST(KnifeSearchOcl, TheDeviceEqualsTheTwinOnARelief)
{
    // Outlines over a rough relief, for a ball and a flat cutter; the
    // device starts with 3 triangle slots so its buffer grows.
    const std::vector<Triangle_CL> relief = roughRelief(12);
    const XyGridHost grid = buildXyAabbGrid(relief, 2.0f);
    std::size_t kept = 0;
    for (const int type : {0, 1}) {
        ContourParam param;
        param.toolType = type;
        param.toolRadius = 1.0f;
        for (const float z : {2.5f, 4.2f}) {
            const struct Contour outline = rectangle(2.3f, 3.1f, 9.7f, 8.4f, false, z);
            KnifeSearchOcl device;
            device.open(200, 3);
            int deviceCapacity = 3, twinCapacity = 3;
            KnifeSearchTrace deviceTrace, twinTrace;
            const std::vector<glm::vec3> onDevice =
                device.search(outline, grid, relief, param, deviceCapacity, &deviceTrace);
            const std::vector<glm::vec3> onTwin = findNonOverCutPositionXyGridTwin(
                outline, 200, twinCapacity, grid, relief, param, &twinTrace);
            EXPECT_EQ(onDevice, onTwin) << "type " << type << " z " << z;
            EXPECT_EQ(deviceCapacity, twinCapacity);
            EXPECT_GT(deviceCapacity, 3);
            EXPECT_EQ(deviceTrace.batchSizes, twinTrace.batchSizes);
            kept += onTwin.size();
        }
    }
    EXPECT_GT(kept, 100u);
}

TEST(KnifeSearchOcl, TheHostBisectionEqualsItsTwin)
{
    // The set of initOpenCL, intersect_aabb choosing the candidates and
    // calc the nearest points: the same points, batches and capacity as
    // the twin, for a ball, a flat and a taper cutter, starting from 3
    // triangle slots so both buffers grow; a list without triangles keeps
    // the origin as the nearest point on both.
    const std::vector<Triangle_CL> relief = roughRelief(12);
    SlicePathOclSet set;
    set.open(200, 500, 1.0f);
    ASSERT_NE(set.calcKernel, nullptr);
    ASSERT_NE(set.aabbKernel, nullptr);
    ASSERT_NE(set.refineKernel, nullptr);
    const SlicePathGenerator generator;
    std::size_t kept = 0;
    for (const std::vector<Triangle_CL>& triangles : {relief, std::vector<Triangle_CL>{}}) {
        releaseClBuffer(set.box);
        releaseClBuffer(set.aabbTriangles);
        releaseClBuffer(set.aabbResult);
        prepareAabbCandidates(set.context, set.aabbKernel, triangles, set.box, set.aabbTriangles,
                              set.aabbResult);
        for (const int type : {0, 1, 2}) {
            ContourParam param;
            param.toolType = type;
            param.toolRadius = 1.0f;
            param.toolHalfAngle = 30.0f;
            const struct Contour outline = rectangle(2.3f, 3.1f, 9.7f, 8.4f, false, 3.0f);
            int deviceCapacity = 3, twinCapacity = 3;
            KnifeSearchTrace deviceTrace, twinTrace;
            const std::vector<glm::vec3> onDevice = generator.findNonOverCutPositionGpu(
                outline, set.context, set.queue, set.calcKernel, set.points, set.triangles,
                set.closestInfos, 200, deviceCapacity, set.aabbKernel, set.box, set.aabbTriangles,
                set.aabbResult, triangles, param, &deviceTrace);
            const std::vector<glm::vec3> onTwin = findNonOverCutPositionGpuTwin(
                outline, 200, twinCapacity, triangles, param, &twinTrace);
            EXPECT_EQ(onDevice, onTwin) << "type " << type << ", " << triangles.size();
            EXPECT_EQ(deviceCapacity, twinCapacity);
            EXPECT_EQ(deviceTrace.batchSizes, twinTrace.batchSizes);
            if (!triangles.empty()) {
                EXPECT_GT(deviceCapacity, 3);
            }
            kept += onTwin.size();
        }
    }
    EXPECT_GT(kept, 100u);
}

TEST(KnifeSearchOcl, TheSetHoldsItsSixBuffersAndReleasesOnce)
{
    // 200 samples against 500 triangles: points, prev and next 12 bytes a
    // sample, triangles 36 a slot, closest infos 24 a pair, flags an int a
    // sample. Releasing nulls every handle; a second release does nothing.
    SlicePathOclSet set;
    set.open(200, 500, 1.0f);
    const auto bytes = [](cl_mem buffer) {
        size_t size = 0;
        EXPECT_EQ(clGetMemObjectInfo(buffer, CL_MEM_SIZE, sizeof(size), &size, nullptr),
                  CL_SUCCESS);
        return size;
    };
    EXPECT_EQ(bytes(set.points), 200u * 12u);
    EXPECT_EQ(bytes(set.triangles), 500u * 36u);
    EXPECT_EQ(bytes(set.closestInfos), 200u * 500u * 24u);
    EXPECT_EQ(bytes(set.prevPoints), 200u * 12u);
    EXPECT_EQ(bytes(set.nextPoints), 200u * 12u);
    EXPECT_EQ(bytes(set.flags), 200u * 4u);
    cl_uint references = 0;
    ASSERT_EQ(clGetMemObjectInfo(set.points, CL_MEM_REFERENCE_COUNT, sizeof(references),
                                 &references, nullptr),
              CL_SUCCESS);
    EXPECT_EQ(references, 1u);
    set.release();
    for (cl_mem buffer :
         {set.points, set.triangles, set.closestInfos, set.prevPoints, set.nextPoints, set.flags})
        EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(set.context, nullptr);
    EXPECT_EQ(set.calcKernel, nullptr);
    EXPECT_EQ(set.aabbProgram, nullptr);
    set.release();
}
