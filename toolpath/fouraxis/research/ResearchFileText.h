#pragma once
// The pieces of text the research writers of all three planners share: the
// pose fields of a CSV row, one motion line of a program, and the
// enumeration words. Numbers go through fmt, never the locale; angles are
// printed in degrees, converted in single precision.

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <type_traits>

namespace FourAxisResearch {

// rad x 57.29578 in single precision.
float Degrees(float radians);

// ",cc_x,cc_y,cc_z,cl_x,cl_y,cl_z,dir_x,dir_y,dir_z,angle_deg,angle_unwrapped_deg"
// at six decimals.
void AppendPoseFields(fmt::memory_buffer& out, const glm::vec3& cc, const glm::vec3& cl,
                      const glm::vec3& dir, float angle, float unwrappedAngle);

// "G1 X.. Y.. Z.. A.. F..\n" for a cut, else "G0 X.. Y.. Z.. A..\n", at five
// decimals, A the unwrapped angle in degrees.
void AppendMotionLine(fmt::memory_buffer& out, bool cut, const glm::vec3& cl, float unwrappedAngle,
                      float feedRate);

// Replaces the file with content whole (SafeFileWrite); on any failure
// throws std::runtime_error `failurePrefix` + the path, the old file kept.
void WriteResearchFile(const std::filesystem::path& path, const fmt::memory_buffer& content,
                       const char* failurePrefix);

// "key=value\n": reals at six decimals, vectors as x,y,z, the rest as
// they print (counts in decimal, words as they are).
template <typename Value>
void AppendSummaryLine(fmt::memory_buffer& out, const char* key, const Value& value)
{
    if constexpr (std::is_floating_point_v<Value>)
        fmt::format_to(std::back_inserter(out), "{}={:.6f}\n", key, value);
    else if constexpr (std::is_same_v<Value, glm::vec3>)
        fmt::format_to(std::back_inserter(out), "{}={:.6f},{:.6f},{:.6f}\n", key, value.x, value.y,
                       value.z);
    else
        fmt::format_to(std::back_inserter(out), "{}={}\n", key, value);
}

} // namespace FourAxisResearch
