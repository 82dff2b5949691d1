/*
 * Turns research results into text and hands finished buffers to Path4d::ReplaceCsvFile. The
 * append functions add to a buffer owned by the caller, so a file is built in memory before it is
 * written.
 */
#include "toolpath/fouraxis/research/ResearchFileText.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"
#include "toolpath/fouraxis/rest/RestCsvFile.h"

#include <iterator>

namespace FourAxisResearch {

const char* MotionWord(std::int32_t motion)
{
    switch (motion) {
    case kCut:
        return "cut";
    case kTransfer:
        return "transfer";
    case kRetract:
        return "retract";
    default:
        return "unknown";
    }
}

// Whatever matches neither test reads as figure9_endpoint_tsp, including the PC strategy when
// withPcStrategy is false.
const char* ConnectionStrategyWord(std::int32_t strategy, bool withPcStrategy)
{
    if (strategy == std::int32_t(ConnectionStrategy::Path4dClosedContours))
        return "path4d_closed_contours";
    if (withPcStrategy && strategy == std::int32_t(ConnectionStrategy::PcPath4dClosedContours))
        return "pc_path4d_closed_contours";
    return "figure9_endpoint_tsp";
}

float Degrees(float radians)
{
    return radians * Math::kDegPerRadF;
}

void AppendPoseFields(fmt::memory_buffer& out, const glm::vec3& cc, const glm::vec3& cl,
                      const glm::vec3& dir, float angle, float unwrappedAngle)
{
    // Starts with a comma and ends without a line break, so the caller writes the leading columns
    // before it and closes the row.
    fmt::format_to(std::back_inserter(out),
                   ",{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f}",
                   cc.x, cc.y, cc.z, cl.x, cl.y, cl.z, dir.x, dir.y, dir.z, Degrees(angle),
                   Degrees(unwrappedAngle));
}

void AppendMotionLine(fmt::memory_buffer& out, bool cut, const glm::vec3& cl, float unwrappedAngle,
                      float feedRate)
{
    // The unwrapped angle keeps A continuous: a move from 350 to 370 degrees turns 20, where a
    // wrapped 10 would turn back 340.
    fmt::format_to(std::back_inserter(out), "{} X{:.5f} Y{:.5f} Z{:.5f} A{:.5f}", cut ? "G1" : "G0",
                   cl.x, cl.y, cl.z, Degrees(unwrappedAngle));
    if (cut)
        fmt::format_to(std::back_inserter(out), " F{:.5f}", feedRate);
    out.push_back('\n');
}

void WriteResearchFile(const std::filesystem::path& path, const fmt::memory_buffer& content,
                       const char* failurePrefix)
{
    Path4d::ReplaceCsvFile(path, content, failurePrefix + path.string());
}

} // namespace FourAxisResearch
