/*
 * Splits a planned route into the blocks of the written program. Each pose becomes one move from
 * its predecessor, with the shortest rotary turn and a block count fine enough for the turn; each
 * move is then sampled at equal steps in machine coordinates. The moves must be built first and
 * from the same route, since the sampling step pairs them with the poses by index. The written
 * rotary angle runs on from move to move instead of wrapping. Poses or moves that cannot be
 * written end in an exception.
 */
#include "toolpath/fouraxis/finishing/FinishProgramBlocks.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/collision/FinishPoseTransition.h"
#include "toolpath/fouraxis/finishing/FinishStageMessages.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace FourAxisFinishing {

namespace {

constexpr double kMaxBlockTurn = 0.03490658503988659; // 2 degrees
// A move beyond this many blocks is refused rather than written for hours.
constexpr double kMaxMoveBlocks = 1e7;
// Beyond this (mm) a coordinate no longer fits the program's integer units.
constexpr float kMaxRouteCoordinate = 1e9f;

// The position test is written as a negated comparison so that NaN fails it too. At the limit of
// 1e9 the integer units reach 1e14, well inside a 64-bit integer.
bool writablePose(const ToolCollision::FinishLayerPose& pose)
{
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(pose.position[i]) <= kMaxRouteCoordinate) ||
            !std::isfinite(pose.direction[i]))
            return false;
    }
    return true;
}

double poseAngle(const ToolCollision::FinishLayerPose& pose)
{
    return ToolCollision::RotaryAngleOf(glm::dvec3(pose.direction));
}

} // namespace

// Takes the larger of two counts: one limits the turn per block, the other the chord error, which
// for an arc of radius r and step s is about r * s * s / 8. For a turn of 0.1 at reach 50 without
// travel and a tolerance of 0.005, the turn asks for 3 blocks and the chord for 4, so 4 are used;
// at 0.009 both ask for 3. A result of 0 means the move is refused.
std::int64_t FinishBlockCount(const ToolCollision::FinishLayerPose& p,
                              const ToolCollision::FinishLayerPose& q,
                              const FinishExportSettings& settings)
{
    const double turn = std::remainder(poseAngle(q) - poseAngle(p), 2.0 * Math::kPi);
    double tolerance = 0.009;
    // The tighter tolerance applies to feed moves only; a rapid keeps 0.009 in any mode.
    if (!q.rapid && (settings.fastValidation || settings.g1Simplification))
        tolerance = 0.005;
    const glm::dvec3 a(p.position), b(q.position);
    const double reach = std::max(std::hypot(a.x, a.y), std::hypot(b.x, b.y));
    const double travel = std::hypot(b.x - a.x, b.y - a.y);
    const double turnBlocks = std::ceil(std::fabs(turn) / kMaxBlockTurn);
    const double chordBlocks = std::ceil(
        std::sqrt((turn * turn * reach + 2.0 * std::fabs(turn) * travel) / (8.0 * tolerance)));
    const double n = std::max(turnBlocks, chordBlocks);
    if (!(n <= kMaxMoveBlocks))
        return 0;
    // A move without any turn still needs one block, which keeps 0 free as the refusal value.
    return n < 2.0 ? 1 : std::int64_t(n);
}

std::vector<FinishBlockMove>
FinishBlockMoves(const std::vector<ToolCollision::FinishLayerPose>& route,
                 const FinishExportSettings& settings)
{
    std::vector<FinishBlockMove> moves;
    moves.reserve(route.size());
    double written = 0.0;
    for (std::size_t i = 0; i < route.size(); ++i) {
        const ToolCollision::FinishLayerPose& q = route[i];
        if (!writablePose(q))
            throw std::runtime_error(fmt::format(FinishStageMessages::UnwritablePose, i));
        FinishBlockMove move;
        move.to = glm::dvec3(q.position);
        // The first pose has no predecessor, so its move stands still and sets the start of the
        // written angle.
        if (i == 0) {
            move.from = move.to;
            move.startAngle = poseAngle(q);
            written = move.startAngle;
            move.straight = true;
        } else {
            const ToolCollision::FinishLayerPose& p = route[i - 1];
            move.from = glm::dvec3(p.position);
            move.startAngle = poseAngle(p);
            // The remainder picks the shorter way round, at most half a turn. From 350 to 10
            // degrees the turn is +20, not -340, and the next move then starts at a written angle
            // of 370.
            move.turn = std::remainder(poseAngle(q) - move.startAngle, 2.0 * Math::kPi);
            move.straight = q.rapid || q.straightFeed;
            move.blocks = FinishBlockCount(p, q, settings);
            if (move.blocks == 0)
                throw std::runtime_error(fmt::format(FinishStageMessages::UnwritablePose, i));
        }
        // Stored before the turn is added, so it is the angle at the start of this move.
        move.writtenStart = written;
        written += move.turn;
        moves.push_back(move);
    }
    return moves;
}

glm::dvec4 FinishBlockPosition(const ToolGeometry& tool, const FinishBlockMove& move, double t)
{
    glm::dvec4 out;
    ToolCollision::InterpolateMachinePosition(out, tool, move.straight, move.startAngle, move.turn,
                                              move.writtenStart, t, move.from, move.to);
    return out;
}

// Rounds to steps of 0.00001. Blocks are compared in these integers, so differences too small to
// show in them do not count.
std::array<long long, 4> FinishBlockUnits(const glm::dvec4& position)
{
    return {std::llround(position.x * 100000.0), std::llround(position.y * 100000.0),
            std::llround(position.z * 100000.0), std::llround(position.w * 100000.0)};
}

FinishNominalBlocks
BuildFinishNominalBlocks(const std::vector<ToolCollision::FinishLayerPose>& route,
                         const std::vector<FinishBlockMove>& moves, const ToolGeometry& tool)
{
    FinishNominalBlocks nominal;
    std::array<long long, 4> last{};
    for (std::size_t i = 0; i < route.size(); ++i) {
        const ToolCollision::FinishLayerPose& q = route[i];
        const FinishBlockMove& move = moves[i];
        // A feed move without link mark or noticeable turn is left as not required.
        const bool required = q.rapid || q.link || i == 0 || std::fabs(move.turn) > 1e-8;
        // Counting starts at 1 because the start point is the end of the previous move. The last
        // step gives exactly t = 1.
        for (std::int64_t k = 1; k <= move.blocks; ++k) {
            const glm::dvec4 target =
                FinishBlockPosition(tool, move, double(k) / double(move.blocks));
            const std::array<long long, 4> units = FinishBlockUnits(target);
            // A block that rounds to the same units as the one before adds no motion. It is
            // skipped before any list grows, so the four lists stay aligned by index. The first
            // block is always taken, as there is nothing yet to compare with.
            if (!nominal.targets.empty() && units == last)
                continue;
            last = units;
            nominal.targets.push_back(target);
            nominal.layers.push_back(q.layer);
            nominal.checkRequired.push_back(required ? 1 : 0);
            nominal.continuousCheck.push_back(q.continuousCheck ? 1 : 0);
        }
    }
    return nominal;
}

} // namespace FourAxisFinishing
