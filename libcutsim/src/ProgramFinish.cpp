/*
 * Takes a program whose lines are all read and moves it onto its stock. finishProgram first
 * expands rotary moves or marks cut starts, then saves each position as programPosition, because
 * placeOnStock overwrites it. The placement may read the toolpath box, so the box must match the
 * moves by then.
 */
#include "libcutsim/src/ProgramFinish.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <cfloat>
#include <utility>

namespace cutsim {

namespace {

bool cuts(const CNCMove& move)
{
    return move.command != "G0";
}

void markCutStarts(std::vector<CNCMove>& moves)
{
    for (std::size_t i = 0; i < moves.size(); ++i) {
        CNCMove& move = moves[i];
        // After a rapid, a tool change or nothing, a cutting move starts a cut: G0, G1, G1 marks
        // only the first G1. Tool 0 starts none.
        const bool cutting = cuts(move) && move.toolNumber > 0;
        move.cutStart = cutting && (i == 0 || moves[i - 1].toolNumber != move.toolNumber ||
                                    !cuts(moves[i - 1]));
    }
}

void rebuildToolpathBox(CNC& program)
{
    program.toolpathMin = glm::vec3(FLT_MAX);
    program.toolpathMax = glm::vec3(-FLT_MAX);
    program.hasToolpathBounds = false;
    for (const CNCMove& move : program.moves)
        growToolpathBox(program, move.position);
}

void placeOnStock(CNC& program)
{
    std::vector<CNCMove>& moves = program.moves;
    const glm::vec3 extent = program.stockMax - program.stockMin;
    const glm::vec3& o = program.origin;
    if (program.yUp) {
        // Copied before the swaps below change toolpathMin. With low (1, 2, 3) the point (4, 6, 8)
        // goes to (3, 5, 4): Y and Z trade places and the low corner lands on zero.
        const glm::vec3 low = program.toolpathMin;
        std::swap(program.toolpathMin.y, program.toolpathMin.z);
        std::swap(program.toolpathMax.y, program.toolpathMax.z);
        for (CNCMove& move : moves) {
            const glm::vec3 p = move.position;
            move.position = {p.x - low.x, p.z - low.z, p.y - low.y};
        }
        return;
    }
    // Without a stock box the flip has no extents to turn about; such a
    // program is placed as any program without a stock line.
    if (!program.fourAxis && program.flipStock && program.hasStockBounds) {
        // A half turn about Y: X and Z change sign, Y does not. Without an origin and with
        // extent.x = 100, (10, 5, -2) goes to (90, 5, 2).
        for (CNCMove& move : moves) {
            const glm::vec3 p = move.position;
            if (program.hasOrigin)
                move.position = {o.x + extent.x / 2 - p.x, o.y + extent.y / 2 + p.y,
                                 o.z + extent.z / 2 - p.z};
            else
                move.position = {extent.x - p.x, p.y, -p.z};
        }
        return;
    }
    // With neither origin nor fourth axis, program Z0 is the stock's top: at height 20, Z-3 lands
    // at 17. A four-axis program has its X axis run through the middle of the stock's Y and Z
    // instead.
    glm::vec3 shift;
    if (program.hasStockBounds) {
        if (program.hasOrigin)
            shift = extent / 2.0f + o;
        else if (program.fourAxis)
            shift = {0.0f, extent.y / 2, extent.z / 2};
        else
            shift = {0.0f, 0.0f, extent.z};
    } else {
        shift = -program.toolpathMin;
    }
    for (CNCMove& move : moves)
        move.position += shift;
}

} // namespace

void growToolpathBox(CNC& program, const glm::vec3& p)
{
    if (!program.hasToolpathBounds) {
        program.toolpathMin = p;
        program.toolpathMax = p;
        program.hasToolpathBounds = true;
        return;
    }
    program.toolpathMin = glm::min(program.toolpathMin, p);
    program.toolpathMax = glm::max(program.toolpathMax, p);
}

void finishProgram(CNC& program, std::int32_t rotaryExpansion, const MoveLimits& limits)
{
    if (program.fourAxis) {
        expandRotaryMoves(program, rotaryExpansion == 1, limits);
        // The expansion changes the list of moves, so the box grown during reading no longer
        // describes it.
        rebuildToolpathBox(program);
    } else {
        markCutStarts(program.moves);
    }
    for (CNCMove& move : program.moves)
        move.programPosition = move.position;
    placeOnStock(program);
}

} // namespace cutsim
