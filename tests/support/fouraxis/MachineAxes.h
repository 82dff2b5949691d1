#pragma once
// Reading a four-axis program as the machine runs it: the modal X, Y, Z (mm)
// and A (degrees) of its motion lines, and the cutter they place on the part
// once A is turned back about the program's X axis.

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/collision/ToolCollisionPose.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace brenwick::test::fouraxis {

using MachineAxes = std::array<double, 4>; // X, Y, Z, A

struct MotionLine
{
    bool motion = false;  // a "G0 " or "G1 " line
    bool rapid = false;   // "G0 "
    bool readable = true; // every X, Y, Z or A word carried a number
    int code = -1;        // 0 to 3 for a "G0 " to "G3 " line, else -1
    // Which of X, Y, Z and A the line set.
    std::array<bool, 4> given{};
    std::optional<double> feed; // the line's F word, on any line
};

// Reads a G0 to G3 line's X, Y, Z and A words into axes, which keep the
// values of the words a line leaves out, and any line's F word; a ';' or
// '(' ends the words. Any other line leaves axes as they are. An arc's
// centre words are not read: its end point is where the machine goes.
inline MotionLine readMotionLine(const std::string& line, MachineAxes& axes)
{
    MotionLine read;
    for (int g = 0; g <= 3; ++g)
        if (line.rfind("G" + std::to_string(g) + " ", 0) == 0)
            read.code = g;
    read.rapid = read.code == 0;
    read.motion = read.code == 0 || read.code == 1;
    std::istringstream words(read.code < 0 ? line : line.substr(3));
    for (std::string word; words >> word;) {
        if (word[0] == ';' || word[0] == '(')
            break;
        const char* const end = word.data() + word.size();
        if (word[0] == 'F') {
            double feed = 0.0;
            if (std::from_chars(word.data() + 1, end, feed).ec == std::errc())
                read.feed = feed;
            continue;
        }
        const char* letters = "XYZA";
        const char* at = std::strchr(letters, word[0]);
        if (read.code < 0 || at == nullptr)
            continue;
        const auto parsed = std::from_chars(word.data() + 1, end, axes[at - letters]);
        read.given[at - letters] = parsed.ec == std::errc();
        read.readable = read.readable && parsed.ec == std::errc();
    }
    return read;
}

// The cutter in the planning frame (the rotary axis along z): the machine's
// Y and Z turned back by A, X as z; the shank along the turned-back +Z.
inline ToolCollision::Pose planningPose(const MachineAxes& axes)
{
    const double a = axes[3] * Math::kPi / 180.0;
    return {{std::cos(a) * axes[1] + std::sin(a) * axes[2],
             std::cos(a) * axes[2] - std::sin(a) * axes[1], axes[0]},
            {std::sin(a), std::cos(a), 0.0}};
}

// The cutter in the model's frame: turned back by A about X, then through m.
inline ToolCollision::Pose worldPose(const MachineAxes& axes, const glm::mat4& m)
{
    const ToolCollision::Pose planning = planningPose(axes);
    const glm::vec4 point{float(axes[0]), float(planning.position.x), float(planning.position.y),
                          1.0f};
    const glm::vec3 shank{0.0f, float(planning.direction.x), float(planning.direction.y)};
    return {glm::dvec3(m * point), glm::normalize(glm::dvec3(glm::mat3(m) * shank))};
}

} // namespace brenwick::test::fouraxis
