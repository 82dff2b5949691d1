// The general OpenCL wrapper on PoCL: life cycle, messages and a real launch.
#include "geometry/gpu/OpenCLManager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <numeric>
#include <vector>

namespace {

// Drives OpenCLManager through its steps: initialise, create a program, build it, create a kernel,
// set arguments, launch, read back. Each step needs the one before it, and a refused step returns
// false or null and prints its reason to stderr, which capturedStderrOf collects for comparison.
// Profiling text goes to stdout and is captured separately. The messages are compared literally,
// so changing a wording in the manager means changing it here.
const char* const scaleKernel = R"CLC(
__kernel void scale(__global float* data, float factor)
{
    const size_t i = get_global_id(0);
    data[i] = data[i] * factor;
}
)CLC";

std::string capturedStderrOf(const std::function<void()>& run)
{
    // GoogleTest allows one stderr capture at a time, so `run` must not start its own. Failed
    // expectations inside it are printed to stdout and stay out of the returned text.
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(OpenclManager, ErrorNames)
{
    struct Case
    {
        cl_int code;
        const char* name;
    };
    // The cases sit on the edges of the named codes: -12 has a name and -13 does not, -47 is a gap
    // between -46 and -48, and -64 is followed by the unknown -65. An unknown code must show its
    // number in the text.
    const Case cases[] = {
        {0, "CL_SUCCESS"},
        {-1, "CL_DEVICE_NOT_FOUND"},
        {-5, "CL_OUT_OF_RESOURCES"},
        {-11, "CL_BUILD_PROGRAM_FAILURE"},
        {-12, "CL_MAP_FAILURE"},
        {-30, "CL_INVALID_VALUE"},
        {-46, "CL_INVALID_KERNEL_NAME"},
        {-48, "CL_INVALID_KERNEL"},
        {-64, "CL_INVALID_PROPERTY"},
        {-47, "未知错误代码: -47"},
        {-13, "未知错误代码: -13"},
        {-65, "未知错误代码: -65"},
        {1, "未知错误代码: 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenCLManager::getErrorString(c.code), c.name) << c.code;
}

TEST(OpenclManager, StepsOutOfOrderAreRefused)
{
    // One fresh manager serves all the calls, so a refused step must not move it on: after the
    // refused createProgramFromSource, buildProgram still finds no program.
    OpenCLManager m;
    EXPECT_EQ(capturedStderrOf([&] { EXPECT_FALSE(m.createProgramFromSource("x")); }),
              "OpenCL未初始化\n");
    EXPECT_EQ(capturedStderrOf(
                  [&] { EXPECT_EQ(m.createBuffer(CL_MEM_READ_WRITE, 4, nullptr), nullptr); }),
              "OpenCL未初始化\n");
    EXPECT_EQ(capturedStderrOf([&] { EXPECT_FALSE(m.buildProgram("")); }), "程序未创建\n");
    EXPECT_EQ(m.getBuildLog(), "程序未创建");
    EXPECT_EQ(capturedStderrOf([&] { EXPECT_FALSE(m.createKernel("scale")); }), "程序未构建\n");
    const float f = 1.0f;
    EXPECT_EQ(capturedStderrOf([&] { EXPECT_FALSE(m.setKernelArg(0, sizeof f, &f)); }),
              "内核未创建\n");
    EXPECT_EQ(capturedStderrOf([&] { EXPECT_FALSE(m.executeKernel(16, 0)); }), "内核未创建\n");
    // Releasing a null buffer counts as success and prints nothing, even before initialisation.
    EXPECT_EQ(capturedStderrOf([&] { EXPECT_TRUE(m.releaseBuffer(nullptr)); }), "");
    testing::internal::CaptureStdout();
    m.printProfilingInfo();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "无性能分析信息可用\n");
}

TEST(OpenclManager, InitializationChoices)
{
    // The same manager goes through three refusals and then two successful initialisations, so
    // neither a failure nor an earlier success may block the next attempt.
    OpenCLManager m;
    // PoCL offers a CPU device only.
    EXPECT_EQ(capturedStderrOf([&] { EXPECT_FALSE(m.initialize(CL_DEVICE_TYPE_GPU)); }),
              "未找到合适的设备\n");
    // Indices count from 0, so 5 is out of range on a machine with at most five platforms, and 99
    // below likewise for devices.
    EXPECT_EQ(capturedStderrOf(
                  [&] { EXPECT_FALSE(m.initializeWithPlatformDevice(5, 0, CL_DEVICE_TYPE_ALL)); }),
              "平台索引超出范围\n");
    EXPECT_EQ(capturedStderrOf(
                  [&] { EXPECT_FALSE(m.initializeWithPlatformDevice(0, 99, CL_DEVICE_TYPE_ALL)); }),
              "设备索引超出范围\n");
    ASSERT_TRUE(m.initializeWithPlatformDevice(0, 0, CL_DEVICE_TYPE_ALL));
    ASSERT_TRUE(m.initialize(CL_DEVICE_TYPE_ALL));

    const std::string platform = m.getPlatformInfo();
    EXPECT_EQ(platform.rfind("平台名称: ", 0), 0u) << platform;
    EXPECT_NE(platform.find("\n平台版本: OpenCL"), std::string::npos) << platform;
    const std::string device = m.getDeviceInfo();
    EXPECT_EQ(device.rfind("设备名称: ", 0), 0u);
    const size_t memory = device.find("全局内存: ");
    ASSERT_NE(memory, std::string::npos);
    // Takes everything after the label to the end of the text, so the memory entry must come last:
    // "8192 bytes" and a line break would leave the digits "8192".
    const std::string bytes = device.substr(memory + std::string("全局内存: ").size());
    // The ending " bytes\n" is 7 characters long. Requiring more than that keeps size() - 7 from
    // wrapping around and guarantees at least one character for the digit check.
    ASSERT_GT(bytes.size(), std::string(" bytes\n").size());
    EXPECT_EQ(bytes.substr(bytes.size() - 7), " bytes\n");
    const std::string digits = bytes.substr(0, bytes.size() - 7);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
}

TEST(OpenclManager, BuildFailureReportsTheLog)
{
    OpenCLManager m;
    ASSERT_TRUE(m.initialize(CL_DEVICE_TYPE_ALL));
    // OpenCL only stores the text at this point, so the broken source is accepted and the error
    // appears in buildProgram.
    ASSERT_TRUE(m.createProgramFromSource("__kernel void broken( { }"));
    const std::string err = capturedStderrOf([&] { EXPECT_FALSE(m.buildProgram("")); });
    // The compiler may print on its own first; our two lines follow.
    const std::string lines = "程序构建失败: CL_BUILD_PROGRAM_FAILURE\n构建日志: ";
    const size_t at = err.find(lines);
    ASSERT_NE(at, std::string::npos) << err;
    // The search begins after our own two lines, so an "error" printed earlier by the compiler
    // cannot satisfy it; the log itself must contain one.
    EXPECT_NE(err.find("error", at + lines.size()), std::string::npos) << err;
    EXPECT_FALSE(m.getBuildLog().empty());

    EXPECT_EQ(capturedStderrOf([&] { EXPECT_FALSE(m.createProgramFromFile("/nonexistent/k.cl")); }),
              "无法打开文件: /nonexistent/k.cl\n");
}

TEST(OpenclManager, RunsAKernelFromAFileAndProfilesIt)
{
    // The folder is deleted when `dir` goes out of scope, so it has to live until the file has
    // been read.
    QTemporaryDir dir;
    const std::string path = dir.filePath("scale.cl").toStdString();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the manager opens it.
    std::ofstream(path) << scaleKernel;

    OpenCLManager m;
    ASSERT_TRUE(m.initialize(CL_DEVICE_TYPE_ALL));
    ASSERT_TRUE(m.createProgramFromFile(path));
    ASSERT_TRUE(m.buildProgram(""));
    EXPECT_TRUE(m.createKernel("scale"));
    EXPECT_TRUE(m.createKernel("scale")); // replacing the kernel is fine

    std::vector<float> data(1024);
    std::iota(data.begin(), data.end(), 0.0f);
    cl_mem buffer = m.createBuffer(CL_MEM_READ_WRITE, data.size() * sizeof(float), nullptr);
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(m.writeBuffer(buffer, 0, data.size() * sizeof(float), data.data(), true));
    const float factor = 2.0f;
    // Indices follow the kernel's parameter order. A buffer argument is passed as the address and
    // size of its cl_mem handle, not of its data.
    ASSERT_TRUE(m.setKernelArg(0, sizeof(cl_mem), &buffer));
    ASSERT_TRUE(m.setKernelArg(1, sizeof(float), &factor));
    ASSERT_TRUE(m.executeKernel(1024, 0));

    std::vector<float> out(data.size());
    ASSERT_TRUE(m.readBuffer(buffer, 0, out.size() * sizeof(float), out.data(), true));
    // Exact comparison works because every value is a whole number no larger than 2046, which a
    // float holds exactly.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], 2.0f * float(i));

    // A second pass through updateBuffer and the multi-dimension form.
    m.updateBuffer(buffer, data.size() * sizeof(float), data.data());
    // Only the first 512 of 1024 values are scaled, with the arguments set earlier still in force.
    // Item 511 becomes 1022 and item 512 keeps its 512. Had updateBuffer not restored the data,
    // they would read 2044 and 1024.
    const size_t global[1] = {512};
    ASSERT_TRUE(m.executeKernel(1, global, 0));
    ASSERT_TRUE(m.readBuffer(buffer, 0, out.size() * sizeof(float), out.data(), true));
    EXPECT_EQ(out[511], 1022.0f);
    EXPECT_EQ(out[512], 512.0f);

    testing::internal::CaptureStdout();
    m.printProfilingInfo();
    const std::string profile = testing::internal::GetCapturedStdout();
    EXPECT_EQ(profile.rfind("性能分析信息:\n  总执行时间: ", 0), 0u) << profile;
    EXPECT_NE(profile.find("\n  提交到开始时间: "), std::string::npos);
    EXPECT_TRUE(m.releaseBuffer(buffer));
}

TEST(OpenclManager, FailedLaunchReturnsFalse)
{
    OpenCLManager m;
    ASSERT_TRUE(m.initialize(CL_DEVICE_TYPE_ALL));
    ASSERT_TRUE(m.createProgramFromSource(scaleKernel));
    ASSERT_TRUE(m.buildProgram(""));
    ASSERT_TRUE(m.createKernel("scale"));
    // Arguments never set: the enqueue fails.
    const std::string err = capturedStderrOf([&] { EXPECT_FALSE(m.executeKernel(64, 0)); });
    // Only the prefix is compared, as the error name after it is up to the OpenCL implementation.
    EXPECT_EQ(err.rfind("OpenCL错误在 执行内核: ", 0), 0u) << err;
    testing::internal::CaptureStdout();
    m.printProfilingInfo();
    // A failed launch leaves no profile behind: the answer is the same as before any launch.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "无性能分析信息可用\n");

    // The manager still takes requests after the failed launch, and a name missing from the
    // program is reported with its own error code.
    EXPECT_EQ(capturedStderrOf([&] { EXPECT_FALSE(m.createKernel("missing")); }),
              "OpenCL错误在 创建内核: CL_INVALID_KERNEL_NAME\n");
}
