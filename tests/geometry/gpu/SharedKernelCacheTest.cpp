// Runs of the program that share one kernel cache folder: several processes
// build the same programs into one empty folder at the same moment, launch
// each kernel once and read its answer; every run succeeds, and the folder
// keeps what they compiled for the runs after them.
#include "geometry/gpu/ClProgramCache.h"
#include "geometry/gpu/ComputeDeviceChoice.h"
#include "geometry/gpu/KernelCacheLock.h"
#include "tests/support/OpenClDevice.h"
#include "tests/support/ProgramRuns.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Starts several copies of the test program at once, all with POCL_CACHE_DIR set to one temporary
// folder, and waits for each to end well. A copy runs only the build-and-launch test, which
// compiles every program, runs it through launchOnce and checks the numbers. This variable marks
// such a copy; without it that test skips itself. The last test is separate: it checks that
// KernelCacheLock derives its folder from the same environment settings.
const char* const kRunRequest = "BRENWICK_TEST_SHARED_KERNEL_CACHE_RUN";
// Every run wants the same 24 programs, so 8 runs make 192 requests for 24 different results,
// which is what makes them meet in the folder.
constexpr int kPrograms = 24;
constexpr int kRuns = 8;

// STEP is not defined in the text; it comes from the build options, so one source gives many
// distinct programs. It also shows up in the answer: with STEP=5, value 3 becomes 11, and a binary
// mixed up with another step's would give a different number.
const char* const kScale = "__kernel void scale(__global float* v) {\n"
                           "    size_t i = get_global_id(0);\n"
                           "    v[i] = v[i] * 2.0f + (float)STEP;\n"
                           "}\n";

cl_device_id sharedCacheDevice()
{
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    return findComputeDevice(platform, device) ? device : nullptr;
}

// One kernel of a built program launched over 64 values, which come back
// doubled and raised by `step`; the first failing step otherwise.
std::string launchOnce(const ClBuiltProgram& built, cl_device_id device, int step)
{
    cl_int status = CL_SUCCESS;
    cl_command_queue queue = clCreateCommandQueue(built.context, device, 0, &status);
    if (status != CL_SUCCESS)
        return "clCreateCommandQueue " + std::to_string(status);
    // The buffer creation below overwrites this status, so both handles are checked for null
    // instead.
    cl_kernel kernel = clCreateKernel(built.program, "scale", &status);
    std::vector<float> values(64);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i);
    // The values are copied into the buffer at creation, which lets the same vector receive the
    // results later.
    cl_mem buffer = clCreateBuffer(built.context, CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR,
                                   values.size() * sizeof(float), values.data(), &status);
    // An empty text means success. The calls are chained so that the first failure stops the rest,
    // yet control still reaches the releases at the end.
    std::string failure;
    const size_t global = values.size();
    if (kernel == nullptr || buffer == nullptr)
        failure = "clCreateKernel or clCreateBuffer";
    else if (clSetKernelArg(kernel, 0, sizeof(cl_mem), &buffer) != CL_SUCCESS ||
             clEnqueueNDRangeKernel(queue, kernel, 1, nullptr, &global, nullptr, 0, nullptr,
                                    nullptr) != CL_SUCCESS ||
             clEnqueueReadBuffer(queue, buffer, CL_TRUE, 0, values.size() * sizeof(float),
                                 values.data(), 0, nullptr, nullptr) != CL_SUCCESS)
        failure = "the launch";
    // The blocking read has finished by now, so `values` holds the results. They are whole numbers
    // up to 2 * 63 + 23 = 149, exact in a float.
    for (size_t i = 0; failure.empty() && i < values.size(); ++i)
        if (values[i] != 2.0f * static_cast<float>(i) + static_cast<float>(step))
            failure = "value " + std::to_string(i) + " is " + std::to_string(values[i]);
    if (buffer)
        clReleaseMemObject(buffer);
    if (kernel)
        clReleaseKernel(kernel);
    clReleaseCommandQueue(queue);
    return failure;
}

} // namespace

// Run by the test below as a process of its own.
TEST(SharedKernelCacheRun, BuildsAndLaunchesEachProgram)
{
    if (std::getenv(kRunRequest) == nullptr)
        GTEST_SKIP() << "only run as a child of RunsBuildingIntoOneFolderAtOnceAllSucceed";
    // The parent looks for a device before it starts any run, so finding none here is a failure
    // and not a reason to skip.
    const cl_device_id device = sharedCacheDevice();
    ASSERT_NE(device, nullptr);
    for (int step = 0; step < kPrograms; ++step) {
        // Each step has different options, so the process's own cache never answers and every
        // round asks for a new build.
        ClBuiltProgram built =
            ClProgramCache::shared().program(device, {kScale}, "-D STEP=" + std::to_string(step));
        ASSERT_TRUE(built.ok()) << step << ": " << (built.failedStep ? built.failedStep : "") << " "
                                << built.status << "\n"
                                << built.log;
        EXPECT_EQ(launchOnce(built, device, step), "") << step;
        clReleaseProgram(built.program);
        clReleaseContext(built.context);
    }
}

TEST(SharedKernelCache, RunsBuildingIntoOneFolderAtOnceAllSucceed)
{
    if (!sharedCacheDevice())
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL device");
    // Deletes the folder when it goes out of scope, so the test must wait for every run before it
    // returns.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.path().toStdString();
    std::vector<pid_t> runs;
    // All runs are started before the first is waited for; waiting inside this loop would run them
    // one after another and nothing would overlap.
    for (int k = 0; k < kRuns; ++k) {
        runs.push_back(brenwick::test::startThisProgramAgain(
            "SharedKernelCacheRun.BuildsAndLaunchesEachProgram",
            {{"POCL_CACHE_DIR", path}, {kRunRequest, "1"}}));
        ASSERT_GT(runs.back(), 0) << k;
    }
    for (size_t k = 0; k < runs.size(); ++k)
        EXPECT_EQ(brenwick::test::howTheRunEnded(runs[k]), "") << "run " << k;
    // The runs' programs stay in the folder for the next run.
    EXPECT_GT(std::distance(std::filesystem::directory_iterator(path),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SharedKernelCache, TheLockFollowsTheFolderPoclCompilesInto)
{
    // The order must match the `values` array in the loop below, which is indexed together with
    // it.
    const char* const saved[] = {"POCL_CACHE_DIR", "XDG_CACHE_HOME", "HOME"};
    // Holds copies, because setenv may invalidate what getenv returned. "\x01" marks a variable
    // that was not set, which an empty text could not do, as a variable may be set but empty.
    std::vector<std::string> old;
    for (const char* name : saved)
        old.push_back(std::getenv(name) ? std::getenv(name) : std::string("\x01"));
    // The first variable that is set decides. POCL_CACHE_DIR is used as it stands, the other two
    // get a subfolder appended, and with none set the folder is empty.
    const struct
    {
        const char* pocl;
        const char* cache;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/tmp/k", "/tmp/c", "/tmp/h", "/tmp/k"},
        {nullptr, "/tmp/c", "/tmp/h", "/tmp/c/pocl/kcache"},
        {nullptr, nullptr, "/tmp/h", "/tmp/h/.cache/pocl/kcache"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.pocl, c.cache, c.home};
        // Null entries are actively unset; otherwise a value from the caller's environment or the
        // previous case would take precedence.
        for (int i = 0; i < 3; ++i)
            values[i] ? ::setenv(saved[i], values[i], 1) : ::unsetenv(saved[i]);
        EXPECT_EQ(KernelCacheLock::cacheFolder(), c.folder);
    }
    // Puts the environment back for later tests in this process. The check above is an EXPECT, so
    // a mismatch does not skip this.
    for (int i = 0; i < 3; ++i)
        old[size_t(i)] != "\x01" ? ::setenv(saved[i], old[size_t(i)].c_str(), 1)
                                 : ::unsetenv(saved[i]);
}
