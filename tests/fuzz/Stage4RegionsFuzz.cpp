// Any bytes as the stage-4 intersections file. A run either ends with one
// of the reader's or the builder's errors, or labels every segment read:
// passes numbered in order, every identifier within its count, and the
// regions file holding one line per segment after its header.
#include "tests/fuzz/FuzzSupport.h"

#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"

#include <QDir>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The builder's timing line, once a run, would be most of the work.
    static const bool quiet =
        (FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {}), true);
    (void)quiet;
    fuzz::Input input(data, size);
    Path4d::Stage4RegionSettings settings;
    settings.LinkAdjacentLayers = input.flag();
    const QDir folder(fuzz::privateFolder());
    const std::string in = folder.filePath("intersections.csv").toStdString();
    const std::string out = folder.filePath("regions.csv").toStdString();
    {
        std::ofstream file(in, std::ios::binary | std::ios::trunc);
        file << input.rest();
    }
    std::remove(out.c_str());
    Path4d::Stage4RegionResult result;
    try {
        result = Path4d::MiddleToolStage4Regions::Build(in, out, settings);
    } catch (const std::exception&) {
        return 0;
    }
    std::int32_t lastPass = -1;
    for (const auto& s : result.Segments) {
        fuzz::require(s.PassId >= lastPass && std::uint64_t(s.PassId) < result.PassCount,
                      "a pass number out of order or range");
        lastPass = s.PassId;
        fuzz::require(s.MachiningRegionId >= 0 && s.MachiningRegionId < result.MachiningRegionCount,
                      "a machining region out of range");
        fuzz::require(s.SpatialRegionId >= 0 &&
                          std::uint64_t(s.SpatialRegionId) < result.SpatialRegionCount,
                      "a spatial region out of range");
        fuzz::require(s.ExitBranchId >= 0 && s.ExitBranchId < result.ExitBranchCount,
                      "an exit branch out of range");
    }
    std::ifstream written(out, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)),
                           std::istreambuf_iterator<char>());
    std::size_t lines = 0;
    for (const char c : text)
        lines += c == '\n';
    fuzz::require(lines == result.Segments.size() + 1, "the regions file's lines differ");
    return 0;
}
