// The opening of a rotary V-relief toolpath: the A axis is turned to the
// toolpath's angle before or after the start position is reached.
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/MillingPath.h"
#include "toolpath/gcode/ReliefSteps.h"
#include "toolpath/gcode/WriterLines.h"

#include <fmt/format.h>

#include <cmath>

namespace gcode {

namespace {

// The angle on the 0.01 grid: the product formed in double precision and
// rounded in single, the quotient kept in single (33.335 gives 33.34).
float rotaryVAngle(double angle)
{
    const auto product = static_cast<float>(angle * 100.0);
    return std::round(product) / 100.0f;
}

} // namespace

void writeRotaryVOpening(GCodeGenerator& state, const ContourParam& param, double angle,
                         std::string& out)
{
    writeToolHandling(state, param, out);
    const std::string turn = fmt::format("G1 A{} \n", floatText(rotaryVAngle(angle)));
    // Up to the safe height first, then the turn and the travel: the work
    // turning under a tool at the last toolpath's retract height, or a move
    // of all three axes at once, would cross the work.
    liftBeforeTravel(state, param, out);
    if (!param.rotaryStartMove) {
        out += turn;
        if (param.enableStartPosition)
            writeStartPosition(state, param, true, out);
        return;
    }
    if (param.enableStartPosition) {
        out += rapidXYLine(gridValue(param.startX), gridValue(param.startY));
        writeSpindleIfChanged(state, param, out);
        rememberPoint(state, param.startX, param.startY, param.safeZ);
    }
    state.currentZ = param.safeZ;
    out += turn;
}

} // namespace gcode
