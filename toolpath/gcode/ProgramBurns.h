#pragma once
// How far a laser program burns, or a milling program cuts, past its
// stock's sides. What burns is
// gcode::BurnRule's to say (toolpath/gcode/BurnRule.h); each line is
// followed through the one G-code interpreter (cutsim::interpretLine), so
// G91, G92 and G20 place the moves as the machine does; a line it refuses
// stops the count with its reason.
// The beam burns through whatever the height, so only X and Y are
// measured.

#include "geometry/Aabb.h"

#include <cstdint>
#include <string>

namespace gcode {

// How far the burns reach beyond the sides of `stock` (a box in the
// program's frame) in X or Y, in millimetres: 0 when every burn lies on it,
// or when the box is empty. A line the interpreter refuses stops the count
// there: what the beam does after it is not known, and the count says so.
struct BurnCount
{
    double beyond = 0.0;         // as far as the count went
    std::uint64_t stoppedAt = 0; // the refused line, 0 when the count read to the end
    std::string reason;          // its refusal ("G-code line N: ...")
};
BurnCount countBurnsBeyondSides(const std::string& program, const glm::AABB& stock);

// The count's reach alone.
double burnBeyondSides(const std::string& program, const glm::AABB& stock);

// The same for a milling program: the farthest the tool's centre reaches
// beyond the sides of `stock` in X or Y on a feed, an arc or a drilling
// stroke, counting only what lies below the stock's top (above it the
// tool cuts air). 0 when every such point lies on the stock, or when the
// box is empty. The caller sets the cutter's radius against it.
double cutBeyondSides(const std::string& program, const glm::AABB& stock);

} // namespace gcode
