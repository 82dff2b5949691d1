#pragma once
// The finishing program's blocks: every move of the route into one route pose
// cut into blocks of at most 2 degrees of A and within the chord tolerance,
// each block a machine position X, Y, Z, A rounded to five decimals. The
// nominal build (the blocks the pre-check proves) and the writer subdivide
// through these same functions, so the writer gets exactly the nominal
// targets back. A is never wrapped: it stays continuous over the program.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/FinishLayerPose.h"
#include "toolpath/fouraxis/finishing/FinishExportSettings.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace FourAxisFinishing {

// The move from the previous route pose into one route pose.
struct FinishBlockMove
{
    glm::dvec3 from{0.0};      // planning position of the previous pose
    glm::dvec3 to{0.0};        // planning position of this pose
    double startAngle = 0.0;   // rotary angle of the previous pose, radians
    double turn = 0.0;         // shortest signed turn to this pose, radians
    double writtenStart = 0.0; // the program's continuous A before this pose, radians
    bool straight = false;     // rapid or the route's first pose: the tip moves straight
    std::int64_t blocks = 1;   // the blocks t = 1/n ... n/n
};

// The moves into every route pose, in order. The first pose is one block
// reached from itself. Throws std::runtime_error naming the pose when a
// pose is not finite, lies beyond 1e9 mm, or its move would need more than
// 10 000 000 blocks.
std::vector<FinishBlockMove>
FinishBlockMoves(const std::vector<ToolCollision::FinishLayerPose>& route,
                 const FinishExportSettings& settings);

// The block count of the move from p to q: 2 degrees of A per block, and the
// chord estimate within the tolerance (0.009 mm into a rapid pose, 0.005 mm
// for cutting moves under FAST validation or G1 thinning, else 0.009 mm).
// 0 when the count is not finite or beyond 10 000 000.
std::int64_t FinishBlockCount(const ToolCollision::FinishLayerPose& p,
                              const ToolCollision::FinishLayerPose& q,
                              const FinishExportSettings& settings);

// The rounded machine position at t of a move.
glm::dvec4 FinishBlockPosition(const ToolGeometry& tool, const FinishBlockMove& move, double t);

// A machine position as integers of 0.00001, the unit blocks are compared in.
std::array<long long, 4> FinishBlockUnits(const glm::dvec4& position);

// The blocks the pre-check proves: every block of every move, a block equal
// to the one before it dropped, in four parallel lists.
struct FinishNominalBlocks
{
    std::vector<glm::dvec4> targets;
    std::vector<std::int32_t> layers;
    std::vector<std::uint8_t> checkRequired;   // rapid, link, first or turning pose
    std::vector<std::uint8_t> continuousCheck; // the pose's continuousCheck
};

FinishNominalBlocks
BuildFinishNominalBlocks(const std::vector<ToolCollision::FinishLayerPose>& route,
                         const std::vector<FinishBlockMove>& moves, const ToolGeometry& tool);

} // namespace FourAxisFinishing
