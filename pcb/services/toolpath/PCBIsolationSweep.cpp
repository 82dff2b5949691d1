/*
 * Turns a parsed program into the areas it cuts from the plane Z 0. sweepOf reduces the moves to
 * flat pieces, each with a radius from radiusAt, and notes the deepest cut of each tool; bandsOf
 * later draws chosen pieces as closed paths. Both ask isPlunge, so a piece that got the radius of
 * its deepest point is also the one drawn as a disc.
 */
#include "pcb/services/toolpath/PCBIsolationSweep.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pcbisolation {

using namespace Clipper2Lib;

namespace {

// Four decimal places, as the copper analyses; chords of the swept arcs
// stray at most a micrometre inside their circles.
constexpr int kPrecision = 4;
constexpr double kArcToleranceMm = 0.001;
// A piece shorter than this across the face is a plunge: a disc.
constexpr double kPlungeMm = 1e-6;

// The reference points into `program`, which has to outlive it. A number missing from the tool
// table gets the program's active tool.
const tridexel::MillingTool& toolOf(const tridexel::ParsedProgram& program, std::int32_t number)
{
    const auto found = program.tools.find(number);
    return found != program.tools.end() ? found->second : program.activeTool;
}

// The step is the angle whose chord strays from the arc by the tolerance: a radius of 1 mm gives
// about 0.0894 rad, hence 71 points. The radius must be above zero, which sweepOf sees to; the
// inner max keeps acos in its domain for radii below half the tolerance.
PathD disc(const PointD& centre, double radius)
{
    // Enough chords to keep within the arc tolerance.
    const double step = 2.0 * std::acos(std::max(-1.0, 1.0 - kArcToleranceMm / radius));
    const int count = std::clamp(static_cast<int>(std::ceil(2.0 * Math::kPi / step)), 16, 720);
    PathD ring;
    ring.reserve(std::size_t(count));
    for (int k = 0; k < count; ++k) {
        const double a = 2.0 * Math::kPi * k / count;
        ring.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    return ring;
}

void noteTool(std::vector<ToolCut>& tools, const tridexel::MillingTool& tool, std::int32_t number,
              double depth)
{
    auto found = std::find_if(tools.begin(), tools.end(),
                              [&](const ToolCut& cut) { return cut.toolNumber == number; });
    if (found == tools.end())
        found = tools.insert(tools.end(), ToolCut{number, 0.0, 0.0});
    // Depth and width change together, so the width belongs to the depth beside it. Cuts at 0.1,
    // 0.2 and 0.15 leave the 0.2 entry standing.
    if (depth >= found->depth) {
        found->depth = depth;
        found->width = 2.0 * radiusAt(tool, depth);
    }
}

bool isPlunge(const CutPiece& piece)
{
    return std::hypot(piece.b.x - piece.a.x, piece.b.y - piece.a.y) < kPlungeMm;
}

} // namespace

// Other kinds cut at full radius at any depth. For a tapered one with tip radius 0.05, half angle
// 45 degrees and depth 0.1 the result is 0.15, or the body radius if that is smaller. Negative
// depths and tips count as zero.
double radiusAt(const tridexel::MillingTool& tool, double depth)
{
    const bool tapered = tool.kind == 2 || tool.kind == 3;
    if (!tapered)
        return tool.radius;
    const double cone = std::max(0.0, depth) * std::tan(tool.halfAngle * Math::kRadPerDeg);
    return std::min(tool.radius, std::max(0.0, tool.tipRadius) + cone);
}

Sweep sweepOf(const tridexel::ParsedProgram& program)
{
    Sweep sweep;
    for (const tridexel::ProgramMove& move : program.moves) {
        const glm::dvec3& from = move.startPosition;
        const glm::dvec3& to = move.endPosition;
        // A move that only touches Z 0 takes nothing off the face and is skipped.
        if (!(std::min(from.z, to.z) < 0.0))
            continue;
        const tridexel::MillingTool& tool = toolOf(program, move.toolNumber);
        if (!tool.mechanicalTool)
            continue;
        // A ramp from Z -0.05 to Z -0.15 gives 0.05 and 0.15. Coming from above the face, the
        // shallow end is 0, so a tapered cutter counts with its tip alone.
        const double shallow = std::max(0.0, -std::max(from.z, to.z));
        const double deep = -std::min(from.z, to.z);
        noteTool(sweep.tools, tool, move.toolNumber, deep);
        CutPiece piece{PointD(from.x, from.y), PointD(to.x, to.y), 0.0};
        // A plunge leaves the disc of its deepest point.
        piece.radius = radiusAt(tool, isPlunge(piece) ? deep : shallow);
        // A tapered cutter with no tip radius has no width at depth 0; such a piece is dropped,
        // though its tool has been noted already.
        if (piece.radius > 0.0)
            sweep.pieces.push_back(piece);
    }
    return sweep;
}

PathsD bandsOf(const std::vector<CutPiece>& pieces, const std::vector<std::size_t>& chosen)
{
    // Runs of consecutive pieces at one radius, by that radius in tenths
    // of a micrometre.
    std::map<long long, PathsD> runs;
    PathsD out;
    std::size_t previous = 0;
    long long previousKey = -1;
    for (std::size_t k : chosen) {
        const CutPiece& piece = pieces[k];
        if (isPlunge(piece)) {
            out.push_back(disc(piece.b, piece.radius));
            // No radius has this key, so the piece after a plunge starts a new chain.
            previousKey = -1;
            continue;
        }
        const long long key = std::llround(piece.radius * 1e4);
        PathsD& chains = runs[key];
        // A chain grows only when index, radius key and end point all carry on from the last
        // piece. (0,0)-(1,0) followed by (1,0)-(1,2) becomes one path of three points; the exact
        // comparison holds where a move starts with the very coordinates the last one ended on.
        const bool follows = previousKey == key && k == previous + 1 && !chains.empty() &&
                             pieces[previous].b.x == piece.a.x && pieces[previous].b.y == piece.a.y;
        if (follows)
            chains.back().push_back(piece.b);
        else
            chains.push_back(PathD{piece.a, piece.b});
        previous = k;
        previousKey = key;
    }
    for (const auto& [key, chains] : runs) {
        // An open path inflated by a width becomes a band that wide.
        const PathsD bands =
            InflatePaths(chains, 2.0 * static_cast<double>(key) * 1e-4, JoinType::Round,
                         EndType::Round, 2.0, kPrecision, kArcToleranceMm * 1e4);
        out.insert(out.end(), bands.begin(), bands.end());
    }
    return out;
}

} // namespace pcbisolation
