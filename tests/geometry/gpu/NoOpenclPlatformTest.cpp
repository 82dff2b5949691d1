// Without any OpenCL platform: the ICD loader is pointed at an empty vendor
// folder before the first OpenCL call of this process.
#include "geometry/Bvh.h"
#include "geometry/gpu/OpenCLManager.h"
#include "tests/geometry/BvhTestMeshes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace geometry_test;
using BVHImp::BVH;
using glm::ray;
using glm::vec3;

namespace {

// Runs during static initialisation, before main and any OpenCL call.
const bool emptyVendorFolder = [] {
    // An existing folder is accepted, so repeated runs work. Nothing is written into it here,
    // which leaves the loader without a vendor entry to load.
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    // The value exists only so that the lambda can initialise a constant; the first test asserts
    // it.
    return true;
}();

} // namespace

TEST(BvhOclNoPlatform, QueriesFallBackToTheProcessorAndReportTheError)
{
    ASSERT_TRUE(emptyVendorFolder);
    BVH bvh(bumpySurface(10, 10.0f));
    testing::internal::CaptureStderr();
    bvh.initGPU();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(bvh.hasGPU());
    // Both messages are expected from one initGPU call: the device query is still reported after
    // the platform query has failed. The code's text is left open.
    EXPECT_NE(errors.find("Error: clGetPlatformIDs (code: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("Error: clGetDeviceIDs (code: "), std::string::npos) << errors;

    // The height-map engine zero-fills its outputs: zeros must not survive.
    std::vector<ray> rays = randomRays(300, 4);
    for (int i = 0; i < 20; ++i)
        rays.push_back({vec3(float(i) * 0.5f, 5, 10), vec3(0, 0, -1)});
    // The two arrays start with different values, so they cannot compare equal merely because
    // neither was written.
    std::vector<float> gpu(rays.size(), 0.0f), cpu(rays.size(), 1.0f);
    EXPECT_FALSE(bvh.IntersectGPUArray(rays, gpu.data()));
    bvh.IntersectCPUArray(rays, cpu.data());
    EXPECT_EQ(gpu, cpu);

    const std::vector<float> knife(9, 0.0f);
    // Clears the plain distances from the query above, so the drop-cutter answers have to be
    // written anew.
    std::fill(gpu.begin(), gpu.end(), 0.0f);
    EXPECT_FALSE(
        bvh.IntersectGPUArray(rays, knife.data(), 3, 3, 0.5f, 20.0f, -4.0f, 0.0f, gpu.data()));
    bvh.IntersectCPUArray(rays, knife.data(), 3, 3, 0.5f, 20.0f, -4.0f, 0.0f, cpu.data());
    EXPECT_EQ(gpu, cpu);

    std::vector<float> map(12, 0.0f);
    EXPECT_FALSE(bvh.IntersectGPUDepthMap(4, 3, map.data()));
    // None of the 12 cells may keep its initial zero, although the call returned false.
    EXPECT_EQ(std::count(map.begin(), map.end(), 0.0f), 0);
}

TEST(OpenclManagerNoPlatform, InitializeFailsWithAMessage)
{
    OpenCLManager manager;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.initialize(CL_DEVICE_TYPE_ALL));
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 tests for a prefix; the error name after it is not fixed here.
    EXPECT_EQ(err.rfind("OpenCL错误在 获取平台数量: ", 0), 0u) << err;
    EXPECT_EQ(manager.getPlatformInfo(), "未选择平台");
    EXPECT_EQ(manager.getDeviceInfo(), "未选择设备");
}
