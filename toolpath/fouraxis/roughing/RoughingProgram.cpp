/*
 * Turns the poses of one kind into G-code text in three steps: select the poses, write the header,
 * write the motion. Selection returns pointers into the plan's pose list, so the plan must stay
 * alive and unchanged until the motion is written. The motion step converts each pose into one or
 * more target blocks, and a small modal state decides which words of each block reach the text.
 * Header and motion must be given the same mode flag, because the header tells the reader how X,
 * Y, Z and A are meant.
 */
#include "toolpath/fouraxis/roughing/RoughingProgram.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisFiniteMoves.h"
#include "toolpath/fouraxis/FourAxisToolLine.h"
#include "toolpath/gcode/GCodeNumbers.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <stdexcept>

namespace CoarsePath4d {

namespace {

constexpr double kProgramTwoPi = 2.0 * Math::kPi;
// Largest change of A allowed within one block, in radians.
constexpr double kProgramBlockTurn = 0.03490658503988659; // 2 degrees

// B lies on the straight line from A to C (or one of the two steps is too
// short to have a direction). NaNs fail every comparison: the pose stays.
bool collinearRun(const ToolPose& a, const ToolPose& b, const ToolPose& c)
{
    // A level change keeps the pose, so the first and last pose of each radius layer survive the
    // thinning.
    if (a.OffsetLevel != b.OffsetLevel || b.OffsetLevel != c.OffsetLevel)
        return false;
    // The motion of a is not tested, since a only marks where the run starts. The move into b and
    // the move into c must both be cuts, or dropping b would turn a rapid into a cut.
    if (b.Motion != PoseMotion::Cut || c.Motion != PoseMotion::Cut || b.EndpointConnection != 0)
        return false;
    // A plunge keeps its own feed, and the cut after it its end.
    if (b.Plunge || c.Plunge)
        return false;
    // The angles are compared unwrapped, so poses a full turn apart count as different and a
    // complete revolution is not merged away.
    if (!(std::fabs(a.UnwrappedAngle - b.UnwrappedAngle) <= 1e-6f) ||
        !(std::fabs(b.UnwrappedAngle - c.UnwrappedAngle) <= 1e-6f))
        return false;
    const glm::vec3 ab = b.ToolPosition - a.ToolPosition;
    const glm::vec3 bc = c.ToolPosition - b.ToolPosition;
    const float la = glm::length(ab);
    const float lb = glm::length(bc);
    if (la <= 1e-5f || lb <= 1e-5f)
        return true;
    // The dot product rejects a reversal, which lies on the same line but would lose its turning
    // point. The cross product divided by both lengths is the sine of the bend, so the limit
    // scales with the steps: for two 10 mm steps, c may lie about 0.0001 mm off the line.
    return glm::dot(ab, bc) >= 0.0f && glm::length(glm::cross(ab, bc)) <= 1e-5f * la * lb;
}

const char* kindWord(ToolpathKind kind)
{
    switch (kind) {
    case ToolpathKind::Roughing:
        return "roughing";
    case ToolpathKind::Finishing:
        return "finishing";
    }
    return "unknown";
}

const char* toolName(ToolpathKind kind)
{
    switch (kind) {
    case ToolpathKind::Roughing:
        return "Roughing Tool";
    case ToolpathKind::Finishing:
        return "Finishing Tool";
    }
    return "Unknown Tool";
}

double programPlanarRadius(const glm::vec3& p)
{
    return std::hypot(double(p.x), double(p.y));
}

// The writer's memory between blocks: the last motion line's values, each
// rounded to 1e-5 (kept as doubles, so no value is out of range).
struct ProgramModalState
{
    bool written = false;
    double last[4] = {0, 0, 0, 0};
    bool feedWritten = false;
    float feed = 0.0f; // the F word in force once one is written
};

// Appends one line, or nothing when the target equals the last written one. Throws before touching
// the text or the state.
void appendProgramBlock(std::string& out, ProgramModalState& state, const double (&value)[4],
                        bool rapid, float feedRate)
{
    double rounded[4];
    for (int k = 0; k < 4; ++k) {
        if (!std::isfinite(value[k]))
            throw std::runtime_error("Roughing program has a non-finite coordinate");
        // Comparison happens on whole units of 0.00001, so 1.000001 and 1.000004 count as the same
        // coordinate and do not yield a block that moves nowhere.
        rounded[k] = std::round(value[k] * 100000.0);
    }
    bool same = state.written;
    for (int k = 0; k < 4 && same; ++k)
        same = rounded[k] == state.last[k];
    // This also skips a pending change of feed or of G0 and G1. Nothing is lost, because the state
    // is left alone and the next block that moves writes its own motion word and, if needed, the
    // feed.
    if (same)
        return;
    // Rapids carry no F word and leave the remembered feed in force. A feed is therefore checked
    // only when it is about to be written, and a NaN feed always gets here because it differs from
    // everything.
    const bool feed = !rapid && (!state.feedWritten || state.feed != feedRate);
    if (feed && !(std::isfinite(feedRate) && feedRate > 0.0f))
        throw std::runtime_error("Roughing feed must be a finite positive number");

    out += rapid ? "G0" : "G1";
    static const char kAxes[4] = {'X', 'Y', 'Z', 'A'};
    // The first block writes all four axes, as there is no earlier position to rely on. Later
    // blocks name only the axes that changed.
    for (int k = 0; k < 4; ++k)
        if (!state.written || rounded[k] != state.last[k])
            out += fmt::format(" {}{}", kAxes[k], gcode::fixedText(value[k], 5));
    if (feed) {
        out += fmt::format(" F{}", gcode::fixedText(double(feedRate), 5));
        state.feedWritten = true;
        state.feed = feedRate;
    }
    out += '\n';
    state.written = true;
    for (int k = 0; k < 4; ++k)
        state.last[k] = rounded[k];
}

} // namespace

std::vector<const ToolPose*> SelectProgramPoses(const RoughingPlanningResult& result,
                                                ToolpathKind kind, std::uint64_t& merged)
{
    std::vector<const ToolPose*> kept;
    kept.reserve(result.Poses.size());
    std::uint64_t ofKind = 0;
    for (const ToolPose& pose : result.Poses) {
        if (pose.Kind != kind)
            continue;
        ++ofKind;
        kept.push_back(&pose);
        // Finishing poses are all kept, so merged ends up 0 for them.
        if (kind != ToolpathKind::Roughing)
            continue;
        // Dropping the middle pose makes a new triple with the same last pose, which is tested
        // again. Four poses P0 to P3 along one line shrink to P0, P2 after the third and to P0, P3
        // after the fourth, so merged is 2.
        while (kept.size() >= 3) {
            const std::size_t n = kept.size();
            if (!collinearRun(*kept[n - 3], *kept[n - 2], *kept[n - 1]))
                break;
            kept[n - 2] = kept[n - 1];
            kept.pop_back();
        }
    }
    merged = ofKind - kept.size();
    return kept;
}

std::string RoughingProgramHeader(const RoughingPlanningResult& r,
                                  const RoughingPlannerParameters& p, ToolpathKind kind,
                                  bool simultaneous, std::uint64_t merged)
{
    std::string out;
    if (simultaneous) {
        out += "; Simultaneous four-axis toolpath (A about +X, tool shank +Z)\n"
               "; XYZ = Rx(A) * (planning Z, planning X, planning Y).\n"
               "; A = 90 degrees - planning tool direction angle.\n"
               "; Rotary center Y=Z=0; tool-center coordinates.\n"
               "; Workpiece-line tolerance 0.01 mm; maximum block turn 2 degrees.\n";
    } else {
        out += "; Non-simultaneous workpiece-coordinate toolpath\n"
               "; XYZ are planning/workpiece-frame tool-center coordinates.\n"
               "; A is the planning tool direction angle.\n";
    }
    out += "; Calibrate axis signs, rotary zero and fixture offsets before machining.\n";
    // Measured values get three decimals, while counts are printed as they are. The header is read
    // back, so changing a label or its format changes what the reader has to accept.
    const auto line = [&out](const char* label, double value) {
        out += fmt::format("; {}: {:.3f}\n", label, value);
    };
    const auto count = [&out](const char* label, auto value) {
        out += fmt::format("; {}: {}\n", label, value);
    };
    line("Planning time seconds", r.PlanningSeconds);
    line("Finishing processing seconds", r.FinishingProcessingSeconds);
    line("Roughing generation seconds", r.RoughingGenerationSeconds);
    line("Roughing assembly seconds", r.RoughingAssemblySeconds);
    line("Roughing surface seconds", r.RoughingSurfaceSeconds);
    line("Roughing grid seconds", r.RoughingGridSeconds);
    line("Roughing path search seconds", r.RoughingPathSearchSeconds);
    count("OpenMP workers", r.OpenMpWorkers);
    line("Tool length mm", p.ToolLength);
    line("Finishing tool radius mm", p.ToolTipRadius);
    line("Roughing tool radius mm", p.RoughingToolRadius);
    line("Cylinder stock radius mm", r.CylinderStockRadius);
    line("Cylinder stock cutter radius mm", r.CylinderStockCutterRadius);
    line("Roughing segment spacing mm", p.RoughingSegmentSpacing);
    line("Roughing safe clearance mm", p.RoughingSafeClearance);
    count("Roughing radial layers", r.RoughingRadialLayerCount);
    count("Roughing outer A samples per circle", r.RoughingAngleSampleCount);
    count("Roughing inner A samples per circle", r.RoughingMinimumAngleSampleCount);
    line("Roughing angular milling spacing mm", r.RoughingAngularMillingSpacing);
    count("Roughing covered cells", r.RoughingCoveredCellCount);
    count("Roughing obstacle cells", r.RoughingObstacleCellCount);
    count("Roughing unreachable cells", r.RoughingUnreachableCellCount);
    count("Roughing retract components", r.RoughingRetractComponentCount);
    count("Roughing transfers", r.RoughingTransferCount);
    count("Collinear same-angle poses merged", merged);
    out += fmt::format("; Roughing strategy: {}\n",
                       p.RoughingStrategy == RoughingStrategyKind::Axial ? "axial" : "rotary");

    const ToolGeometry& tool = kind == ToolpathKind::Roughing ? p.RoughingTool : p.FinishingTool;
    out += FourAxis::FourAxisToolLine("four_axis_cylindrical", toolName(kind), tool, p.ToolLength);
    // The motion text depends on these modes: coordinates are absolute millimetres, which is what
    // allows an unchanged axis to be left out, and feeds are per minute.
    out += "G21\nG90\nG94\nT1 M6\n"
           "; Modal output: unchanged X/Y/Z/A coordinates and repeated feed are omitted\n";
    return out;
}

std::string RoughingProgramMotion(const std::vector<const ToolPose*>& poses, ToolpathKind kind,
                                  bool simultaneous, float feedRate, float plungeFeedRate)
{
    // A plunge feed that is zero, negative or not finite falls back to the cutting feed, which is
    // what the default argument of 0 relies on.
    const float plunge =
        plungeFeedRate > 0.0f && std::isfinite(plungeFeedRate) ? plungeFeedRate : feedRate;
    // All poses go through the check before any text is built, with their index in the thinned
    // list rather than in the plan.
    for (std::size_t k = 0; k < poses.size(); ++k)
        FourAxis::RequireFiniteMove(kind == ToolpathKind::Roughing ? "the roughing program"
                                                                   : "the four-axis program",
                                    k, poses[k]->ToolPosition, poses[k]->ToolDirection);
    std::string out;
    ProgramModalState state;
    std::int32_t lastLevel = -1;
    // Three values carry over from pose to pose. The accumulator is the continuous A angle that
    // gets written, previousTarget the last raw angle, and previous the last planning point.
    double accumulator = 0.0;
    double previousTarget = 0.0;
    glm::dvec3 previous(0.0);

    for (std::size_t k = 0; k < poses.size(); ++k) {
        const ToolPose& pose = *poses[k];
        // A marker is written where a cut enters another radius layer. Rapids and negative levels
        // neither write one nor change the remembered level. The radius given is that of the first
        // cut pose in the layer.
        if (kind == ToolpathKind::Roughing && pose.Motion == PoseMotion::Cut &&
            pose.OffsetLevel >= 0 && pose.OffsetLevel != lastLevel) {
            const float radius = std::sqrt(pose.ToolPosition.x * pose.ToolPosition.x +
                                           pose.ToolPosition.y * pose.ToolPosition.y);
            out += fmt::format(";@KSW|RADIAL_LAYER|index={}|radius={:.5f}\n", pose.OffsetLevel,
                               double(radius));
            lastLevel = pose.OffsetLevel;
        }
        const double direction =
            std::atan2(double(pose.ToolDirection.y), double(pose.ToolDirection.x));
        // This angle turns the tool direction in the planning X-Y plane onto machine +Z. A tool
        // along planning +Y needs A = 0, one along +X needs A = 90 degrees.
        const double target = simultaneous ? Math::kPi / 2.0 - direction : direction;
        const glm::dvec3 here(pose.ToolPosition);

        double turn = 0.0;
        std::int64_t blocks = 1;
        if (k == 0) {
            out += fmt::format(";@KSW|PATH|kind={}\n", kindWord(kind));
            accumulator = target;
            previous = here;
        } else {
            // Takes the shorter way round. Going from 170 to -170 degrees gives remainder(-340,
            // 360) = 20, so the written A runs on to 190 instead of swinging back through 340
            // degrees.
            turn = std::remainder(target - previousTarget, kProgramTwoPi);
            if (simultaneous) {
                const double byAngle = std::ceil(std::fabs(turn) / kProgramBlockTurn);
                const double r = std::max(programPlanarRadius(poses[k - 1]->ToolPosition),
                                          programPlanarRadius(pose.ToolPosition));
                // Length of the step across the axis. The Z part is left out because it runs along
                // the rotary axis and stays straight while A turns.
                const double d = std::hypot(here.x - previous.x, here.y - previous.y);
                // The root holds a bound on how strongly the turned path curves, and the deviation
                // falls with the square of the block count. A turn of 0.1 rad with d = 5 and r =
                // 20 gives sqrt(1.2 / 0.072) = 4.08, so 5 blocks, while the angle limit alone asks
                // for 3.
                const double byChord =
                    std::ceil(std::sqrt((2.0 * std::fabs(turn) * d + turn * turn * r) / 0.072));
                const double n = std::max(byAngle < 2.0 ? 1.0 : byAngle, byChord);
                // A finite pose never asks for more; NaN and huge counts
                // fall through to the coordinate check as one block.
                blocks = n >= 1.0 && n < 1.0e7 ? std::int64_t(n) : 1;
            }
        }

        for (std::int64_t i = 1; i <= blocks; ++i) {
            const double t = double(i) / double(blocks);
            // The point moves along the straight line in planning space and is turned afterwards,
            // so the cut stays straight on the workpiece. At the last block t is 1 and the point
            // is the pose itself, so no error builds up across poses.
            const glm::dvec3 point = k == 0 ? here : previous * (1.0 - t) + here * t;
            const double a = previousTarget + t * turn;
            // The written angle starts from the accumulator, while the sine and cosine use the raw
            // angle. The two differ by whole turns only, which leaves the rotated point the same.
            const double aWord = (accumulator + t * turn) * Math::kDegPerRad;
            double value[4];
            if (simultaneous) {
                const double angle = k == 0 ? target : a;
                // Planning Z becomes machine X, the rotary axis, and planning X and Y are turned
                // into machine Y and Z. A pose at (10, 0, 5) with its tool along +X has A = 90
                // degrees and is written as X5 Y0 Z10.
                value[0] = point.z;
                value[1] = std::cos(angle) * point.x - std::sin(angle) * point.y;
                value[2] = std::sin(angle) * point.x + std::cos(angle) * point.y;
            } else {
                value[0] = point.x;
                value[1] = point.y;
                value[2] = point.z;
            }
            value[3] = aWord;
            // The first block is a rapid whatever the pose says, since the tool's position before
            // it is unknown. Each split block of a later pose shares that pose's motion and feed.
            const bool rapid = (k == 0 && i == 1) || pose.Motion != PoseMotion::Cut;
            appendProgramBlock(out, state, value, rapid, pose.Plunge ? plunge : feedRate);
        }
        // Adding the turn rather than assigning the target keeps A continuous over many
        // revolutions.
        accumulator += turn;
        previousTarget = target;
        previous = here;
    }
    return out;
}

} // namespace CoarsePath4d
