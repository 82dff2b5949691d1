// The OpenCL users fall back to the processor when no platform exists, but on
// the test machines PoCL must be found through the ICD loader.
#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string platformText(cl_platform_id platform, cl_platform_info what)
{
    size_t size = 0;
    if (clGetPlatformInfo(platform, what, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return {};
    std::string text(size, '\0');
    clGetPlatformInfo(platform, what, size, text.data(), nullptr);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

} // namespace

TEST(OpenClPlatform, FindsPoclWithACpuDevice)
{
    cl_uint count = 0;
    ASSERT_EQ(clGetPlatformIDs(0, nullptr, &count), CL_SUCCESS);
    ASSERT_GT(count, 0u);
    std::vector<cl_platform_id> platforms(count);
    ASSERT_EQ(clGetPlatformIDs(count, platforms.data(), nullptr), CL_SUCCESS);

    cl_platform_id pocl = nullptr;
    for (cl_platform_id platform : platforms) {
        if (platformText(platform, CL_PLATFORM_NAME).find("Portable Computing Language") !=
            std::string::npos)
            pocl = platform;
    }
    ASSERT_NE(pocl, nullptr);

    cl_uint devices = 0;
    EXPECT_EQ(clGetDeviceIDs(pocl, CL_DEVICE_TYPE_CPU, 0, nullptr, &devices), CL_SUCCESS);
    EXPECT_GT(devices, 0u);
}
