// Tool maps through OpenCL (PoCL here and in CI): the device choice, the
// environment switch, the batches and their agreement with the processor.
#include "cutsim/ToolMapsOpenCL.h"
#include "geometry/MathConstants.h"
#include "libcutsim/src/OpenClDeviceChoice.h"
#include "libcutsim/src/ToolMaps.h"
#include "tests/libcutsim/ToolMapOclSupport.h"
#include "tests/support/OpenClDevice.h"

#include <cmath>

using cutsim::ClDeviceRecord;
using cutsim::ClDeviceVerdict;
using cutsim::ClPlatformRecord;
using cutsim::DexelMap;
using cutsim::OpenCLBatchStats;
using cutsim::test::ClogCapture;
using cutsim::test::ScopedEnv;

namespace {

constexpr const char* kForceCpu = "TOVRIN_DEXEL_FORCE_CPU_TOOL_CACHE";

// Runs a batch; skips the test when this machine has no usable device.
bool deviceBatch(const std::vector<float>& xs, const std::vector<float>& ys,
                 const std::vector<float>& angles, std::vector<DexelMap>& maps,
                 OpenCLBatchStats& stats, bool axisFromY = false)
{
    // Clears the switch for this call only, so a value set outside the test run cannot turn the
    // batch away. The caller then passes stats to noDevice to tell a machine without a device from
    // a real failure.
    ScopedEnv cpu(kForceCpu, nullptr);
    return cutsim::BuildDexelMapsOpenCL(xs, ys, 24, 0.25f, angles, maps, stats, axisFromY, nullptr);
}

// Matches the two messages exactly, so that any other failed batch still fails its test instead of
// being taken for a missing device.
bool noDevice(const OpenCLBatchStats& stats)
{
    return stats.message == "no OpenCL platform found." ||
           stats.message == "no suitable OpenCL device found.";
}

// The processor map for the batch's axis at `degrees`.
DexelMap processorMap(const std::vector<float>& xs, const std::vector<float>& ys, float degrees,
                      bool axisFromY = false)
{
    // The axis turns in the YZ plane. At 0 degrees it is (0, 0, 1) and at 90 it is (0, 1, 0); with
    // axisFromY it starts at (0, 1, 0) and reaches (0, 0, -1) at 90.
    const double a = static_cast<double>(degrees) * Math::kPi / 180.0;
    const auto s = static_cast<float>(std::sin(a));
    const auto c = static_cast<float>(std::cos(a));
    cutsim::Tool tool;
    cutsim::BuildToolMap(tool, xs, ys, 24, 0.25f,
                         axisFromY ? glm::vec3(0, c, -s) : glm::vec3(0, s, c));
    // Batch maps come back with this flag false, so the processor's copy is put in the same state.
    tool.map.zRangeValid = false;
    return tool.map;
}

// A profile whose radius swings `bulges` times between 0.5 and 2 along
// the axis: a ray at radius 1 along the axis crosses it that many times.
void bulgingProfile(int bulges, std::vector<float>& xs, std::vector<float>& ys)
{
    xs.clear();
    ys.clear();
    // The profile starts and ends at 0.5, so a ray at radius 1 begins and ends outside it and its
    // hits pair up. With 25 bulges there are 51 samples and 50 edges, each crossing radius 1 once:
    // 50 hits, or 25 segments.
    for (int k = 0; k <= 2 * bulges; ++k) {
        xs.push_back(k % 2 == 0 ? 0.5f : 2.0f);
        ys.push_back(static_cast<float>(k));
    }
}

} // namespace

TEST(ToolMapOcl, DeviceChoiceTable)
{
    const ClDeviceRecord gpu{"Radeon Pro 560", "AMD"};
    const ClDeviceRecord intelGpu{"Intel(R) Iris(TM) Plus Graphics", "Intel Inc."};
    const ClDeviceRecord intelCpu{"Intel(R) Core(TM) i7-8569U CPU", "GenuineIntel"};
    const ClDeviceRecord cpu{"cpu-haswell-AMD EPYC", "AuthenticAMD"};
    struct Case
    {
        const char* what;
        std::vector<ClPlatformRecord> platforms;
        ClDeviceVerdict verdict;
        std::size_t platform;
        bool gpu;
        std::string name;
    };
    // Each platform lists its GPU first and its CPU second, either of which may be absent. An
    // Intel GPU is declined even when an Intel CPU stands beside it: the choice does not move on
    // to that CPU, although the same CPU is used when no GPU is present.
    const Case cases[] = {
        {"nothing", {}, ClDeviceVerdict::NoDevice, 0, false, ""},
        {"platforms without devices", {{}, {}}, ClDeviceVerdict::NoDevice, 0, false, ""},
        {"a GPU", {{gpu, cpu}}, ClDeviceVerdict::Use, 0, true, gpu.name},
        {"a GPU on a later platform wins over a CPU",
         {{std::nullopt, cpu}, {gpu, std::nullopt}},
         ClDeviceVerdict::Use,
         1,
         true,
         gpu.name},
        {"only an Intel GPU",
         {{intelGpu, std::nullopt}},
         ClDeviceVerdict::DeclineIntelGpu,
         0,
         true,
         intelGpu.name},
        {"an Intel GPU first, with an Intel CPU",
         {{intelGpu, intelCpu}},
         ClDeviceVerdict::DeclineIntelGpu,
         0,
         true,
         intelGpu.name},
        {"an Intel CPU and no GPU",
         {{std::nullopt, intelCpu}},
         ClDeviceVerdict::Use,
         0,
         false,
         intelCpu.name},
        {"the first CPU",
         {{std::nullopt, cpu}, {std::nullopt, intelCpu}},
         ClDeviceVerdict::Use,
         0,
         false,
         cpu.name},
        {"vendor alone names Intel",
         {{ClDeviceRecord{"HD 630", "INTEL"}, std::nullopt}},
         ClDeviceVerdict::DeclineIntelGpu,
         0,
         true,
         "HD 630"},
    };
    for (const Case& c : cases) {
        const cutsim::ClDeviceChoice choice = cutsim::chooseToolMapDevice(c.platforms);
        EXPECT_EQ(choice.verdict, c.verdict) << c.what;
        // Without a device the remaining fields of the choice are not compared.
        if (c.verdict == ClDeviceVerdict::NoDevice)
            continue;
        EXPECT_EQ(choice.platform, c.platform) << c.what;
        EXPECT_EQ(choice.gpu, c.gpu) << c.what;
        EXPECT_EQ(choice.device.name, c.name) << c.what;
    }
    // The explicit length of 8 keeps the trailing NULs in the string; built from the literal alone
    // it would end at the first one. The device name loses its line ending as well, while the
    // vendor loses only the NUL.
    EXPECT_EQ(cutsim::cleanClDeviceName(std::string("pocl\r\n\0\0", 8)), "pocl");
    EXPECT_EQ(cutsim::cleanClVendor(std::string("Vendor\n\0", 8)), "Vendor\n");
}

TEST(ToolMapOcl, EnvironmentForcesTheProcessor)
{
    // Starts with three maps so that the refused batch has something to clear.
    std::vector<DexelMap> maps(3);
    OpenCLBatchStats stats;
    {
        ScopedEnv force(kForceCpu, "1");
        ClogCapture log;
        EXPECT_FALSE(cutsim::BuildDexelMapsOpenCL({2, 2}, {0, 5}, 24, 0.5f, {0}, maps, stats, false,
                                                  nullptr));
        EXPECT_EQ(log.text(), "[DexelPreview][tool-map] backend=CPU reason=environment\n");
    }
    EXPECT_EQ(stats.message, "CPU tool-map construction requested");
    EXPECT_TRUE(maps.empty());
    EXPECT_FALSE(stats.deviceFound);

    // Only the exact text "1" was seen to force the processor; these near misses must not. The
    // return value is left unchecked because it depends on the machine having a device. As stats
    // still holds the message of the forced batch, each call must also overwrite it.
    for (const char* value : {"10", "true", ""}) {
        ScopedEnv other(kForceCpu, value);
        ClogCapture log;
        cutsim::BuildDexelMapsOpenCL({2, 2}, {0, 5}, 24, 0.5f, {0}, maps, stats, false, nullptr);
        EXPECT_NE(stats.message, "CPU tool-map construction requested") << value;
    }
}

TEST(ToolMapOcl, DeviceMapsEqualProcessorMaps)
{
    // A ball nose and a V-bit, at angles that tilt the axis every way.
    const std::vector<std::pair<std::vector<float>, std::vector<float>>> profiles = {
        {{0, 0.76f, 1.06f, 1.29f, 1.47f, 1.5f, 1.5f}, {0, 0.2f, 0.4f, 0.7f, 1.1f, 1.5f, 8}},
        {{0.1f, 1, 2, 3, 3}, {0, 1.56f, 3.3f, 5.02f, 9}},
    };
    const std::vector<float> angles = {0, 30, 90, 135, 270.5f};
    for (const auto& [xs, ys] : profiles) {
        for (bool fromY : {false, true}) {
            std::vector<DexelMap> maps;
            OpenCLBatchStats stats;
            ClogCapture log;
            const bool built = deviceBatch(xs, ys, angles, maps, stats, fromY);
            // Has to come before the check of built, which is false on a machine without a device
            // too.
            if (noDevice(stats))
                BRENWICK_NO_OPENCL_DEVICE("no OpenCL device: " << stats.message);
            ASSERT_TRUE(built) << stats.message;
            EXPECT_EQ(stats.message, "ok");
            EXPECT_TRUE(stats.deviceFound);
            EXPECT_TRUE(stats.completed);
            // One map for each of the five angles.
            EXPECT_EQ(stats.mapsBuilt, 5);
            EXPECT_FALSE(stats.deviceName.empty());
            EXPECT_GE(stats.kernelMsMax, stats.kernelMsMin);
            // An exact match: the backend is logged once for the whole batch, not once per map.
            EXPECT_EQ(log.text(), "[DexelPreview][tool-map] backend=OpenCL device=\"" +
                                      stats.deviceName + "\"\n");
            ASSERT_EQ(maps.size(), angles.size());
            for (std::size_t a = 0; a < angles.size(); ++a) {
                // Names the angle in a failure, which the messages of expectSameMap do not
                // contain.
                SCOPED_TRACE(angles[a]);
                EXPECT_FALSE(maps[a].zRangeValid);
                cutsim::test::expectSameMap(maps[a], processorMap(xs, ys, angles[a], fromY));
            }
            EXPECT_EQ(stats.lastNx, maps.back().nx);
        }
    }
}

TEST(ToolMapOcl, FullTurnBatches)
{
    std::vector<DexelMap> maps;
    OpenCLBatchStats stats;
    // This test calls the library directly instead of through deviceBatch, so it has to clear the
    // switch itself.
    ScopedEnv cpu(kForceCpu, nullptr);
    ClogCapture log;
    const bool built =
        cutsim::BuildDexelMaps360OpenCL({1, 1}, {0, 6}, 24, 0.25f, maps, stats, 4, false);
    if (noDevice(stats))
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL device: " << stats.message);
    ASSERT_TRUE(built) << stats.message;
    ASSERT_EQ(maps.size(), 4u);
    // Four maps share the full turn evenly, at 0, 90, 180 and 270 degrees; 360 is not built again.
    for (int k = 0; k < 4; ++k)
        cutsim::test::expectSameMap(maps[static_cast<std::size_t>(k)],
                                    processorMap({1, 1}, {0, 6}, 90.0f * static_cast<float>(k)));

    // A count of zero or less is an empty batch that succeeds, not an error. The two maps put in
    // beforehand must go, and stats must not keep figures from the four-map run; the shortest
    // kernel time is 0 when no kernel has run.
    for (int none : {0, -3}) {
        maps.assign(2, DexelMap());
        EXPECT_TRUE(
            cutsim::BuildDexelMaps360OpenCL({1, 1}, {0, 6}, 24, 0.25f, maps, stats, none, false));
        EXPECT_TRUE(maps.empty());
        EXPECT_EQ(stats.message, "ok");
        EXPECT_EQ(stats.kernelMsMin, 0.0);
        EXPECT_EQ(stats.mapsBuilt, 0);
    }
}

TEST(ToolMapOcl, CellsBeyondTheDexelCapacityFailTheBatch)
{
    // 25 segments fit the kernel's 32 but no dexel; 40 bulges are 80 hits,
    // more than the kernel keeps.
    for (int bulges : {25, 40}) {
        std::vector<float> xs, ys;
        bulgingProfile(bulges, xs, ys);
        std::vector<DexelMap> maps;
        OpenCLBatchStats stats;
        ClogCapture log;
        const bool built = deviceBatch(xs, ys, {0}, maps, stats);
        if (noDevice(stats))
            BRENWICK_NO_OPENCL_DEVICE("no OpenCL device: " << stats.message);
        EXPECT_FALSE(built) << bulges;
        EXPECT_EQ(stats.message, "OpenCL tool map contains invalid segments") << bulges;
        EXPECT_TRUE(maps.empty());
        // Searched for rather than compared whole, so other log lines may stand around the reason
        // for the fallback.
        EXPECT_NE(log.text().find("[DexelPreview][tool-map] backend=CPU reason=\"OpenCL tool map "
                                  "contains invalid segments\"\n"),
                  std::string::npos)
            << log.text();
        // The processor builds it, keeping 20 segments a cell.
        cutsim::Tool tool;
        // The axis (0, 0, 1) is the batch's 0 degrees, so both sides are given the same cells to
        // build.
        cutsim::BuildToolMap(tool, xs, ys, 24, 0.25f, {0, 0, 1});
        int most = 0;
        for (const cutsim::Dexel& d : tool.map.dexels)
            most = std::max(most, d.count);
        EXPECT_EQ(most, 20) << bulges;
    }
}

TEST(ToolMapOcl, BadInputAndCancel)
{
    std::vector<DexelMap> maps(1);
    OpenCLBatchStats stats;
    ScopedEnv cpu(kForceCpu, nullptr);
    ClogCapture log;
    // No check for a missing device is needed here: the cell size is refused with this message
    // whether or not the machine has one.
    EXPECT_FALSE(
        cutsim::BuildDexelMapsOpenCL({1, 1}, {0, 1}, 24, 0.0f, {0}, maps, stats, false, nullptr));
    EXPECT_EQ(stats.message, "cellSize must be positive.");
    EXPECT_TRUE(maps.empty());

    // Two outcomes pass. With a device the short profile throws; without one the call may return
    // before it looks at the profile. In that case the message must be one of those noDevice
    // knows.
    try {
        cutsim::BuildDexelMapsOpenCL({1}, {0}, 24, 0.5f, {0, 90}, maps, stats, false, nullptr);
        if (!noDevice(stats))
            ADD_FAILURE() << "no error for a one-sample profile";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "xs must contain at least 2 samples.");
        EXPECT_TRUE(maps.empty());
    }

    // Set before the call, so the batch is cancelled from the start and the result does not hang
    // on timing.
    const std::atomic<bool> cancel{true};
    const bool built = cutsim::BuildDexelMapsOpenCL({1, 1}, {0, 1}, 24, 0.5f, {0, 90}, maps, stats,
                                                    false, &cancel);
    if (noDevice(stats))
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL device: " << stats.message);
    EXPECT_FALSE(built);
    EXPECT_EQ(stats.message, "Cancelled");
    EXPECT_TRUE(maps.empty());
    // The log covers all the calls above. Neither bad input nor a cancel may be reported as a
    // fallback to the processor.
    EXPECT_EQ(log.text().find("backend=CPU"), std::string::npos) << log.text();
}
