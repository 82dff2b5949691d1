/*
 * Turns a planning frame into a matrix and a finished program's text into coloured world-space
 * segments. The text line and the display lines both take the matrix as a parameter, so passing
 * the same one to both keeps them in agreement. Segments and counts are added to the result passed
 * in, and what it already holds is kept.
 */
#include "toolpath/fouraxis/pipeline/ProgramDisplay.h"

#include "geometry/MathConstants.h"
#include "toolpath/gcode/LineMotionReader.h"
#include "toolpath/gcode/WordReader.h"

#include <fmt/format.h>

#include <glm/matrix.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

namespace FourAxisPipeline {
namespace {

const glm::vec3 kRapidColour(0.55f, 0.55f, 0.55f);
const std::array<glm::vec3, 3> kStageColours{
    {{1.0f, 0.72f, 0.15f}, {0.2f, 0.75f, 1.0f}, {0.25f, 1.0f, 0.35f}}};

} // namespace

glm::mat4 SimulationTransformOf(const PlanningFrame& frame)
{
    // glm indexes columns first, so r[0][2], r[1][2], r[2][2] is row 2 of the rotation, a column
    // of its transpose. Program X therefore feeds planning z, while Y and Z feed planning x and y.
    const glm::mat3& r = frame.rotation;
    glm::mat4 m(0.0f);
    m[0] = glm::vec4(r[0][2], r[1][2], r[2][2], 0.0f);
    m[1] = glm::vec4(r[0][0], r[1][0], r[2][0], 0.0f);
    m[2] = glm::vec4(r[0][1], r[1][1], r[2][1], 0.0f);
    m[3] = glm::vec4(-(glm::transpose(r) * frame.translation), 1.0f);
    return m;
}

std::string SimulationTransformLine(const glm::mat4& m)
{
    std::string line = ";@KSW|TRIDEXEL_TRANSFORM";
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            line += fmt::format("|m{}{}={:.9g}", c, r, m[c][r]);
    return line;
}

void AppendDisplayLines(const std::string& gcode, const glm::mat4& m,
                        const std::array<std::int32_t, 3>& toolNumbers, GenerateResult& result)
{
    // Axis values are modal: a line with only X keeps the last Y, Z and A, even across a tool
    // change.
    double axes[4] = {0.0, 0.0, 0.0, 0.0};
    std::int32_t tool = toolNumbers[0];
    bool havePrevious = false;
    glm::vec3 previous(0.0f);
    std::istringstream in(gcode);
    std::string line;
    gcode::LineMotionReader lines;
    std::uint64_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        // If no number follows the T, tool keeps its value. Forgetting the previous point stops a
        // segment from joining one tool's last position to the next tool's first.
        if (line.rfind('T', 0) == 0) {
            std::from_chars(line.data() + 1, line.data() + line.size(), tool);
            havePrevious = false;
            continue;
        }
        const gcode::LineMotionReader::Motion motion = lines.read(line, number);
        if (motion == gcode::LineMotionReader::Motion::None)
            continue;
        const bool rapid = motion == gcode::LineMotionReader::Motion::Rapid;
        for (const gcode::Word& word : lines.words()) {
            const char* letters = "XYZA";
            if (const char* at = std::strchr(letters, word.letter); at && word.inRange)
                axes[at - letters] = word.value;
        }
        // At A = 90, Y = 0, Z = 10 this gives Y = 10, Z = 0. Only end points are turned back, so a
        // move that turns A is drawn as a straight chord.
        const float a = float(Math::radiansOf(axes[3]));
        const float y = float(axes[1]), z = float(axes[2]);
        const glm::vec4 point = m * glm::vec4(float(axes[0]), std::cos(a) * y + std::sin(a) * z,
                                              std::cos(a) * z - std::sin(a) * y, 1.0f);
        const glm::vec3 here(point);
        // A tool's first motion has no start point and an unlisted tool gets no segment, yet both
        // are counted below. If two stages share a number, the first one's colour wins.
        if (havePrevious)
            for (std::size_t k = 0; k < 3; ++k)
                if (toolNumbers[k] == tool) {
                    result.toolpathLines.push_back(
                        {previous, here, rapid ? kRapidColour : kStageColours[k], rapid, tool});
                    break;
                }
        ++result.moveCount;
        previous = here;
        havePrevious = true;
    }
}

} // namespace FourAxisPipeline
