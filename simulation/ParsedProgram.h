#pragma once
// What the program reader hands the simulation: the stock, the job header's
// tools, the straight move pieces in the stock frame and a display transform.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace tridexel {

// One tool of the job header. Kind bit 0 = flat end, bit 1 = tapered:
// 0 ball, 1 flat, 2 tapered ball, 3 tapered flat (unlike ToolGeometry).
struct MillingTool
{
    std::int32_t kind = 1;
    double radius = 1.5875;
    double fluteLength = 18.0;
    double tipRadius = 1.5875;
    double halfAngle = 0.0;
    bool angleFromCornerRadius = false;
    double shankRadius = 0.0;
    double shoulderLength = 0.0;
    // A thread mill's teeth reach in from its radius to here only: inside
    // lies its core, which cuts nothing. 0 for every other cutter.
    double coreRadius = 0.0;
    // Above its teeth a thread mill stands no wider than its core up to
    // here above the tip (its length out of the holder), as the reach rule
    // takes it. 0: no such neck.
    double neckTop = 0.0;
    bool mechanicalTool = true; // false for a laser
};

// One straight piece of cutter motion. Positions are the tool tip in the
// stock frame (the machine position turned about +X by -A); the orientation
// is that rotation of the stock.
struct ProgramMove
{
    std::int32_t rapid = 0; // 1 for rapid and hold moves
    glm::dvec3 startPosition{0.0};
    glm::dquat startOrientation{1.0, 0.0, 0.0, 0.0};
    glm::dvec3 endPosition{0.0};
    glm::dquat endOrientation{1.0, 0.0, 0.0, 0.0};
    std::int32_t toolNumber = 0;
    std::uint64_t sourceLine = 0;
    double sourceFraction = 0.0; // where this piece ends within its source line
    double pace = 1.0;           // this piece's share of its source line's weight
    // A feed of the laser's beam that burns where it goes, by the rule
    // every reader of the burns follows (gcode::BurnRule).
    bool burns = false;
};

struct ParsedProgram
{
    glm::dvec3 stockMin{0.0};
    glm::dvec3 stockMax{0.0};
    bool cylinderStock = false;
    MillingTool activeTool;
    std::map<std::int32_t, MillingTool> tools;
    std::vector<ProgramMove> moves;
    // The first move that starts where the program has named every one of
    // X, Y and Z: the moves before it start from wherever the machine
    // stood, which the reader only stands in for (at the origin). A reader
    // that never sees all three leaves it at moves.size(); a program built
    // in code starts known.
    std::size_t knownFrom = 0;
    // Column-major: displayTransform[c][r]; column 3 is the translation.
    glm::dmat4 displayTransform{1.0};
};

} // namespace tridexel
