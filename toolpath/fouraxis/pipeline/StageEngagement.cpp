#include "toolpath/fouraxis/pipeline/StageEngagement.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/PipelineMessages.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace FourAxisPipeline {
namespace {

using StageAxes = std::array<double, 4>; // X, Y, Z (mm), A (degrees)

// Reads the X, Y, Z and A words of a "G0 " or "G1 " line into axes; false
// for any other line. A word without a number fails the stage's reading.
bool readStageMotion(const std::string& line, StageAxes& axes, bool& rapid)
{
    rapid = line.rfind("G0 ", 0) == 0;
    if (!rapid && line.rfind("G1 ", 0) != 0)
        return false;
    std::istringstream words(line.substr(3));
    for (std::string word; words >> word;) {
        if (word[0] == ';' || word[0] == '(')
            break;
        const char* letters = "XYZA";
        const char* at = std::strchr(letters, word[0]);
        if (at == nullptr)
            continue;
        const char* begin = word.data() + 1;
        if (begin != word.data() + word.size() && *begin == '+')
            ++begin;
        const auto parsed = std::from_chars(begin, word.data() + word.size(), axes[at - letters]);
        if (parsed.ec != std::errc() || !std::isfinite(axes[std::size_t(at - letters)]))
            throw std::runtime_error(FourAxisContours::messages::kInvalidCoordinate + line);
    }
    return true;
}

// The tip and the axis towards the shank in the planning frame: the
// machine's Y and Z turned back by A, X along the rotary axis.
void planningTip(const StageAxes& axes, glm::dvec3& tip, glm::dvec3& axis)
{
    const double a = axes[3] * Math::kRadPerDeg;
    const double c = std::cos(a), s = std::sin(a);
    tip = {c * axes[1] + s * axes[2], c * axes[2] - s * axes[1], axes[0]};
    axis = {s, c, 0.0};
}

} // namespace

double EngagementLimit(const ToolGeometry& tool)
{
    const double cutting = std::min(tool.cuttingLength, tool.overallLength);
    return std::min(cutting, 2.0 * ToolRadiusAtHeight(tool, cutting));
}

double StandingStockCell(double stockRadius, double length, double smallestToolRadius)
{
    double cell = std::clamp(0.5 * smallestToolRadius, 0.25, 0.5);
    const double volume = 4.0 * stockRadius * stockRadius * length;
    constexpr double kMostCells = 33554432.0;
    if (volume / (cell * cell * cell) > kMostCells)
        cell = std::cbrt(volume / kMostCells);
    return cell;
}

StageEngagement PlayStage(StandingStockGrid& stock, const std::string& program,
                          const ToolGeometry& tool, double limit)
{
    const CutterRadiusTable cutter(tool, 0.25 * stock.cell());
    const double step = 0.5 * stock.cell();
    StageEngagement played;
    StageAxes axes{};
    bool moved = false, afterRapid = true;
    std::istringstream in(program);
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        StageAxes to = axes;
        bool rapid = false;
        if (!readStageMotion(line, to, rapid))
            continue;
        if (rapid || !moved) {
            axes = to;
            moved = true;
            afterRapid = true;
            continue;
        }
        glm::dvec3 a, b, axis;
        planningTip(axes, a, axis);
        planningTip(to, b, axis);
        const double turn = std::fabs(to[3] - axes[3]) * Math::kRadPerDeg;
        const int samples = std::max({1, int(std::ceil(glm::length(b - a) / step)),
                                      int(std::ceil(turn * stock.radius() / step))});
        double depth = -1.0;
        StageAxes deepestAt = to;
        // A feed after a rapid also cuts where it starts.
        for (int s = afterRapid ? 0 : 1; s <= samples; ++s) {
            const double t = double(s) / samples;
            StageAxes x{};
            for (std::size_t c = 0; c < 4; ++c)
                x[c] = axes[c] + t * (to[c] - axes[c]);
            glm::dvec3 tip;
            planningTip(x, tip, axis);
            const double here = stock.cut(tip, axis, cutter);
            if (here > depth) {
                depth = here;
                deepestAt = x;
            }
        }
        axes = to;
        afterRapid = false;
        if (depth > limit)
            ++played.movesOver;
        if (depth > played.deepest) {
            played.deepest = depth;
            played.line = number;
            glm::dvec3 tip;
            planningTip(deepestAt, tip, axis);
            played.x = deepestAt[0];
            played.angle = std::fmod(std::fmod(deepestAt[3], 360.0) + 360.0, 360.0);
            played.radius = std::hypot(tip.x, tip.y);
        }
    }
    return played;
}

void RequireEngagementWithin(const StageEngagement& played, const char* stage, double limit)
{
    if (played.deepest <= limit)
        return;
    throw std::runtime_error(fmt::format(FourAxisContours::messages::kEngagementTooDeep, stage,
                                         played.deepest, limit, played.x, played.angle,
                                         played.radius, played.movesOver));
}

} // namespace FourAxisPipeline
