#include "pcb/services/toolpath/PCBIsolationSweep.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pcbisolation {

using namespace Clipper2Lib;

namespace {

// Four decimal places, as the copper analyses; chords of the swept arcs
// stray at most half a micrometre from their circles.
constexpr int kPrecision = 4;
constexpr double kArcToleranceMm = 0.0005;
// A piece shorter than this across the face is a plunge: a disc.
constexpr double kPlungeMm = 1e-6;

const tridexel::MillingTool& toolOf(const tridexel::ParsedProgram& program, std::int32_t number)
{
    const auto found = program.tools.find(number);
    return found != program.tools.end() ? found->second : program.activeTool;
}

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

// Chains of pieces one after another at one radius, by that radius in
// tenths of a micrometre.
struct Chains
{
    std::map<long long, PathsD> byRadius;
    PathsD discs;
    long long lastKey = -1;
    PointD lastEnd{0.0, 0.0};

    void add(const PointD& a, const PointD& b, double radius)
    {
        const long long key = std::llround(radius * 1e4);
        PathsD& chains = byRadius[key];
        if (key == lastKey && !chains.empty() && lastEnd.x == a.x && lastEnd.y == a.y)
            chains.back().push_back(b);
        else
            chains.push_back(PathD{a, b});
        lastKey = key;
        lastEnd = b;
    }
};

void noteTool(std::vector<ToolCut>& tools, const tridexel::MillingTool& tool, std::int32_t number,
              double depth)
{
    auto found = std::find_if(tools.begin(), tools.end(),
                              [&](const ToolCut& cut) { return cut.toolNumber == number; });
    if (found == tools.end())
        found = tools.insert(tools.end(), ToolCut{number, 0.0, 0.0});
    if (depth >= found->depth) {
        found->depth = depth;
        found->width = 2.0 * radiusAt(tool, depth);
    }
}

} // namespace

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
    Chains chains;
    for (const tridexel::ProgramMove& move : program.moves) {
        const glm::dvec3& from = move.startPosition;
        const glm::dvec3& to = move.endPosition;
        if (!(std::min(from.z, to.z) < 0.0))
            continue;
        const tridexel::MillingTool& tool = toolOf(program, move.toolNumber);
        if (!tool.mechanicalTool)
            continue;
        const double shallow = std::max(0.0, -std::max(from.z, to.z));
        const double deep = -std::min(from.z, to.z);
        noteTool(sweep.tools, tool, move.toolNumber, deep);
        const PointD a(from.x, from.y);
        const PointD b(to.x, to.y);
        if (std::hypot(b.x - a.x, b.y - a.y) < kPlungeMm) {
            chains.discs.push_back(disc(b, radiusAt(tool, deep)));
            chains.lastKey = -1;
            continue;
        }
        chains.add(a, b, radiusAt(tool, shallow));
    }

    ClipperD clipper(kPrecision);
    if (!chains.discs.empty())
        clipper.AddSubject(chains.discs);
    for (const auto& [key, paths] : chains.byRadius) {
        const double radius = static_cast<double>(key) * 1e-4;
        if (!(radius > 0.0))
            continue;
        // An open path inflated by a width becomes a band that wide.
        clipper.AddSubject(InflatePaths(paths, 2.0 * radius, JoinType::Round, EndType::Round, 2.0,
                                        kPrecision, kArcToleranceMm * 1e4));
    }
    clipper.Execute(ClipType::Union, FillRule::NonZero, sweep.area);
    return sweep;
}

} // namespace pcbisolation
