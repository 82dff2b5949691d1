// A roughing level of the 3D pocket below the outline's floors: the
// regions the level opens (the outline's regions less what of the part
// still stands above the level), each ringed from its own walls inward as
// the outline is, so a lower floor's wall keeps no more than the allowance
// whatever the outline's rings leave there.

#include "toolpath/engine/HeightMapPassRules.h"
#include "toolpath/engine/OutlineRegions.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"

#include "geometry/clipper2/Clipper2.h"

#include <algorithm>
#include <cmath>

namespace {

// Square millimetres of area per millimetre of outline that the booleans
// may move a region's edge by without the region being another one.
constexpr double kSameEdge = 0.01;

Clipper2Lib::PathsD pathsOf(const std::vector<glm::polygon>& rings)
{
    Clipper2Lib::PathsD out;
    for (const glm::polygon& ring : rings) {
        Clipper2Lib::PathD path;
        path.reserve(ring.points.size());
        for (const glm::dvec2& p : ring.points)
            path.emplace_back(p.x, p.y);
        out.push_back(std::move(path));
    }
    return out;
}

std::vector<glm::polygon> polygonsOf(const Clipper2Lib::PathsD& paths)
{
    std::vector<glm::polygon> out;
    for (const Clipper2Lib::PathD& path : paths) {
        std::vector<glm::dvec2> points;
        points.reserve(path.size());
        for (const Clipper2Lib::PointD& p : path)
            points.emplace_back(p.x, p.y);
        // Closed as the outlines are: the offset engine strokes an open one.
        if (!points.empty())
            points.push_back(points.front());
        out.emplace_back(points);
    }
    return out;
}

double turnArea(const glm::polygon& ring)
{
    return Clipper2Lib::Area(pathsOf(std::vector<glm::polygon>{ring}).front());
}

// The ring running so that its signed area has the sign of `turn`.
glm::polygon turned(glm::polygon ring, double turn)
{
    if (turnArea(ring) * turn < 0.0)
        std::reverse(ring.points.begin(), ring.points.end());
    return ring;
}

// A region's area (its first ring outer, the others holes) and outline length.
struct RegionSize
{
    double area = 0.0;
    double length = 0.0;
};

RegionSize sizeOf(const std::vector<glm::polygon>& region)
{
    RegionSize size;
    for (std::size_t i = 0; i < region.size(); ++i) {
        const double area = std::abs(turnArea(region[i]));
        size.area += i == 0 ? area : -area;
        const std::vector<glm::dvec2>& p = region[i].points;
        for (std::size_t j = 0; j < p.size(); ++j) {
            const glm::dvec2 d = p[(j + 1) % p.size()] - p[j];
            size.length += std::sqrt(d.x * d.x + d.y * d.y);
        }
    }
    return size;
}

std::vector<glm::polygon> regionLess(const std::vector<glm::polygon>& region,
                                     const std::vector<glm::polygon>& standing)
{
    Clipper2Lib::ClipperD clipper(4);
    clipper.AddSubject(pathsOf(region));
    clipper.AddClip(pathsOf(standing));
    Clipper2Lib::PathsD out;
    clipper.Execute(Clipper2Lib::ClipType::Difference, Clipper2Lib::FillRule::EvenOdd, out);
    return polygonsOf(out);
}

} // namespace

std::vector<PathVertex>
PathGenerator::parseClipperPocket3D3Opening(const std::vector<glm::polygon>& standing,
                                            const ContourParam& param,
                                            std::vector<glm::polygon>& opened)
{
    opened.clear();
    if (polygons.empty() || param.stepDown == 0.0f)
        return {};
    const HeightMapPassRules::PassValues v = HeightMapPassRules::passValues(param, true);
    // The generator's own passes (the outline's rings) stay as they are.
    PathHelper scratch;
    PathContant::working_height = 0.0;
    for (const std::vector<glm::polygon>& region : OffsetEngine::separateRegions(polygons)) {
        const RegionSize whole = sizeOf(region);
        const double outerTurn = turnArea(region.front()) < 0.0 ? -1.0 : 1.0;
        for (const std::vector<glm::polygon>& part :
             OffsetEngine::separateRegions(regionLess(region, standing))) {
            // What stands there already bounds the whole region (its islands):
            // the outline's own rings serve it. A sliver the booleans leave
            // along an edge is no region.
            const RegionSize size = sizeOf(part);
            if (std::abs(whole.area - size.area) <= kSameEdge * whole.length ||
                size.area <= kSameEdge * size.length)
                continue;
            // The offset engine reads a ring's turn: a piece's outer ring
            // turns as the region's outer ring does, its holes the other way.
            std::vector<glm::polygon> piece;
            for (std::size_t i = 0; i < part.size(); ++i)
                piece.push_back(turned(part[i], i == 0 ? outerTurn : -outerTurn));
            // One piece at a time: the offset engine reads every ring after
            // the first as a hole of it.
            scratch.appendOffsetPathVertex(piece, v.kind, 0, false, param.parallelAngle, v.stepover,
                                           v.shrink - param.radialAllowance, 0.0, 0.0f,
                                           param.rampingDistance, param.rampAngle, param.rampAngle2,
                                           param.rampingZ, 0.0f, v.climb, v.order);
            opened.insert(opened.end(), piece.begin(), piece.end());
        }
    }
    return scratch.vertices;
}
