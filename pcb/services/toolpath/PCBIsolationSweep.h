#pragma once
// What an isolation program takes off the copper face, the plane Z 0 of
// the side's frame that the copper jobs start from: every piece of motion
// below it, rapid or feed, swept by the width its cutter has at the face.
// A pointed cutter is as wide there as its cone (tip plus cone over the
// depth, never more than its body); a piece whose depth changes counts
// with its shallower end, so the sweep never claims more than was cut.

#include "geometry/clipper2/Clipper2.h"
#include "simulation/ParsedProgram.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcbisolation {

// How one tool cut: its width at the face at its deepest cut, and that depth.
struct ToolCut
{
    std::int32_t toolNumber = 0;
    double width = 0.0;
    double depth = 0.0;
};

// One straight piece across the face and the radius it cuts with there;
// a plunge's ends are one point.
struct CutPiece
{
    Clipper2Lib::PointD a;
    Clipper2Lib::PointD b;
    double radius = 0.0;
};

struct Sweep
{
    // In the program's order, in its X and Y. Their union over a whole
    // board costs far more than its generation: a reader takes the
    // stretches it looks at (bandsOf).
    std::vector<CutPiece> pieces;
    std::vector<ToolCut> tools; // each tool that went below the face, in the order met
};

// The radius of `tool` where the face meets it with its tip `depth` below.
double radiusAt(const tridexel::MillingTool& tool, double depth);

Sweep sweepOf(const tridexel::ParsedProgram& program);

// The face the pieces `chosen` (indices, rising) cut away: the bands of
// their runs, consecutive pieces one run, and the discs of plunges; the
// closed paths overlap (read them with non-zero filling).
Clipper2Lib::PathsD bandsOf(const std::vector<CutPiece>& pieces,
                            const std::vector<std::size_t>& chosen);

} // namespace pcbisolation
