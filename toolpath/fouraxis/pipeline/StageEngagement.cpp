#include "toolpath/fouraxis/pipeline/StageEngagement.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/PipelineMessages.h"
#include "toolpath/gcode/LineMotionReader.h"
#include "toolpath/gcode/WordReader.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace FourAxisPipeline {
namespace {

using StageAxes = std::array<double, 4>; // X, Y, Z (mm), A (degrees)

// How the check reads a moving line's coordinates: our writers' words,
// where a letter of X, Y, Z or A without its number, or a number that does
// not read, fails the stage's reading.
gcode::WordRules coordinateRules()
{
    gcode::WordRules rules;
    rules.foldCase = false;
    rules.blanksAfterLetter = false;
    rules.exponent = true;
    rules.strictLetters = "XYZA";
    rules.malformedNumber = gcode::WordRules::Problem::Error;
    return rules;
}

// A stage program's lines as the check reads them: each line's motion as
// the interpreter says, and a moving line's X, Y, Z and A words.
class StageLines
{
public:
    // Reads line `number` into axes; false for a line that moves nothing.
    bool readMotion(const std::string& line, std::uint64_t number, StageAxes& axes, bool& rapid)
    {
        const gcode::LineMotionReader::Motion motion = lines_.read(line, number);
        if (motion == gcode::LineMotionReader::Motion::None)
            return false;
        rapid = motion == gcode::LineMotionReader::Motion::Rapid;
        bool read = reader_.read(line, words_);
        for (const gcode::Word& word : words_) {
            const char* letters = "XYZA";
            const char* at = std::strchr(letters, word.letter);
            if (at == nullptr)
                continue;
            read = read && word.inRange && std::isfinite(word.value);
            axes[std::size_t(at - letters)] = word.value;
        }
        if (!read)
            throw std::runtime_error(FourAxisContours::messages::kInvalidCoordinate + line);
        return true;
    }

private:
    gcode::LineMotionReader lines_;
    gcode::WordReader reader_{coordinateRules()};
    std::vector<gcode::Word> words_; // reused from line to line
};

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
    StageLines lines;
    for (std::string line; std::getline(in, line);) {
        ++number;
        StageAxes to = axes;
        bool rapid = false;
        if (!lines.readMotion(line, number, to, rapid))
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
