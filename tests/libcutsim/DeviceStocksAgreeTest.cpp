// One stock whatever builds the tool maps: the same program milled with its
// maps made on the OpenCL device and on the processor leaves the same
// dexels, cell by cell and bit for bit. The turned job turns its maps to
// many angles, where the two builders once took axes a rounding apart.
#include "cutsim/CNC.h"
#include "cutsim/DexelMillingSession.h"
#include "tests/libcutsim/ToolMapOclSupport.h"
#include "tests/support/OpenClDevice.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using cutsim::test::ClogCapture;
using cutsim::test::ScopedEnv;

namespace {

// A ball end winding round a cylinder stock along its length and back a
// layer deeper: maps at every whole degree of three turns.
const char kTurnedJob[] = ";@KSW|STOCK|id=Cylinder|length=40|diameter=20\n"
                          ";@KSW|TOOL|number=1|id=1|name=Ball 3mm|type=Ball Nose|"
                          "handlediameter=3|sticklength=20|shoulderlength=15|flutelength=12|"
                          "diameter=3|tipdiameter=0|cornerradius=1.5|angle=0|halfAngle=0\n"
                          "G21\nG90\nT1 M6\nG0 X2 Y0 Z14 A0\nG1 Z8.5 F300\n"
                          "G1 X38 A1080 F1200\nG1 Z7\nG1 X2 A2160\nG0 Z14\n";

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct MilledStock
{
    cutsim::CompressVolume volume;
    std::string log; // the tool-map builder's lines
};

// The program milled to its end at 0.25 mm, its maps on the processor when
// `processor` is set, else on the device where there is one.
MilledStock mill(const std::string& content, bool processor)
{
    MilledStock out;
    ScopedEnv force("TOVRIN_DEXEL_FORCE_CPU_TOOL_CACHE", processor ? "1" : nullptr);
    ClogCapture log;
    const cutsim::CNC program(content, "job.nc", false, false, false, false);
    cutsim::DexelMillingSession session;
    session.StartCNCFinalResult(program, 0.25f, 1000, 10000, false, {});
    session.SetSpeedPreset(cutsim::DexelMillingSession::Unthrottled);
    session.Wait();
    EXPECT_TRUE(session.VisitSharedVolumeWithVersion([&](const cutsim::CompressVolume& volume,
                                                         const cutsim::MillingProgress&,
                                                         std::int32_t) { out.volume = volume; }));
    out.log = log.text();
    return out;
}

void expectSameCells(const cutsim::CompressVolume& device, const cutsim::CompressVolume& cpu)
{
    ASSERT_EQ(device.nx, cpu.nx);
    ASSERT_EQ(device.ny, cpu.ny);
    ASSERT_EQ(device.dexels.size(), cpu.dexels.size());
    std::size_t differing = 0, first = device.dexels.size();
    for (std::size_t i = 0; i < device.dexels.size(); ++i) {
        const cutsim::Dexel& a = device.dexels[i];
        const cutsim::Dexel& b = cpu.dexels[i];
        bool same = a.count == b.count;
        for (int k = 0; same && k < a.count; ++k) {
            const auto s = static_cast<std::size_t>(k);
            same = a.segments[s].zMin == b.segments[s].zMin &&
                   a.segments[s].zMax == b.segments[s].zMax;
        }
        if (!same && differing++ == 0)
            first = i;
    }
    EXPECT_EQ(differing, 0u) << "of " << device.dexels.size() << " cells, the first at "
                             << first % device.nx << ", " << first / device.nx;
}

} // namespace

TEST(DeviceStocksAgree, TheDeviceAndTheProcessorMillTheSameCells)
{
    const struct
    {
        const char* name;
        std::string content;
    } jobs[] = {
        {"turned job", kTurnedJob},
        {"plate job",
         fileText(std::string(brenwick::test::testDataDir()) + "/simulation/plate-job.nc")},
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.name);
        ASSERT_FALSE(job.content.empty());
        const MilledStock device = mill(job.content, false);
        if (device.log.find("backend=OpenCL") == std::string::npos)
            BRENWICK_NO_OPENCL_DEVICE("no OpenCL device built the maps: " << device.log);
        EXPECT_EQ(device.log.find("backend=CPU"), std::string::npos) << device.log;
        const MilledStock processor = mill(job.content, true);
        ASSERT_NE(processor.log.find("backend=CPU"), std::string::npos) << processor.log;
        expectSameCells(device.volume, processor.volume);
    }
}
