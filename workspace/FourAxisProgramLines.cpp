// The comment lines the four-axis calculator writes into the program: the
// display frame and the stock box, which the stock simulation of the Preview
// page reads to place the stock.

#include "workspace/FourAxisDriver.h"

#include <fmt/format.h>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace FourAxisDriver {

namespace {

// Nine significant digits of the single-precision value, %g style: 0.5,
// -0, 0.100000001, 1e-05; never the locale's decimal sign.
std::string frameNumber(float value)
{
    return fmt::format("{:.9g}", static_cast<double>(value));
}

const char kFrameMarker[] = ";@KSW|TRIDEXEL_TRANSFORM|";

} // namespace

std::string frameLine(const glm::mat4& display)
{
    std::string line = ";@KSW|TRIDEXEL_TRANSFORM";
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            line += fmt::format("|m{}{}=", column, row) + frameNumber(display[column][row]);
    return line + "\n";
}

std::string stockLine(const StockInfo& stock, const glm::mat4& display, const glm::mat4& grid)
{
    const bool bar = stock.StockShape == RoundBar;
    const float hx = static_cast<float>(stock.length / 2.0);
    const float hy = static_cast<float>((bar ? stock.diameter : stock.width) / 2.0);
    const float hz = static_cast<float>((bar ? stock.diameter : stock.height) / 2.0);
    if (!(hx > 0.0f && hy > 0.0f && hz > 0.0f))
        return std::string();

    const glm::mat4 toProgram = glm::inverse(display) * grid;
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(-std::numeric_limits<float>::max());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 local((corner & 1) ? hx : -hx, (corner & 2) ? hy : -hy,
                              (corner & 4) ? hz : -hz, 1.0f);
        const glm::vec3 p(toProgram * local);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return ";@KSW|TRIDEXEL_STOCK|minx=" + frameNumber(low.x) + "|maxx=" + frameNumber(high.x) +
           "|miny=" + frameNumber(low.y) + "|maxy=" + frameNumber(high.y) +
           "|minz=" + frameNumber(low.z) + "|maxz=" + frameNumber(high.z) + "\n";
}

std::string replaceFrameLine(const std::string& program, const std::string& lines)
{
    const std::size_t start = program.find(kFrameMarker);
    if (start == std::string::npos)
        throw std::runtime_error("Missing four-axis display frame");
    const std::size_t lineEnd = program.find('\n', start);
    const std::size_t end = lineEnd == std::string::npos ? program.size() : lineEnd + 1;
    return program.substr(0, start) + lines + program.substr(end);
}

} // namespace FourAxisDriver
