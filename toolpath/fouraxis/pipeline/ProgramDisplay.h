#pragma once
// What the stock simulation and the preview take from a finished program:
// the map from program coordinates at A = 0 to world, its text line, and the
// program's moves as world-space display lines.

#include "toolpath/fouraxis/collision/PlanningFrame.h"
#include "toolpath/fouraxis/pipeline/GenerateConfig.h"

#include <array>
#include <string>

namespace FourAxisPipeline {

// M · (X, Y, Z, 1) = Rᵀ · ((Y, Z, X) − t) for the frame's rotation R and
// translation t.
glm::mat4 SimulationTransformOf(const PlanningFrame& frame);

// ";@KSW|TRIDEXEL_TRANSFORM" then "|m<c><r>=<value>" column by column, 9
// significant digits, no line feed.
std::string SimulationTransformLine(const glm::mat4& m);

// Display lines between consecutive motions of one of the three tools, each
// motion turned back by its A and mapped to world; moveCount counts every
// motion line.
void AppendDisplayLines(const std::string& gcode, const glm::mat4& m,
                        const std::array<std::int32_t, 3>& toolNumbers, GenerateResult& result);

} // namespace FourAxisPipeline
