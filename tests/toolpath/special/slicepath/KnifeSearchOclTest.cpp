// The knife search's kernels on PoCL against their processor twins: the
// same points and the same kept samples.
#include "toolpath/special/slicepath/KnifeSearchOcl.h"
#include "toolpath/special/slicepath/KnifeSearchTwin.h"

#include "tests/toolpath/special/slicepath/SliceContourTestKit.h"
#include "tests/toolpath/special/slicepath/SliceReliefKit.h"

#include "toolpath/engine/ContourParam.h"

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
