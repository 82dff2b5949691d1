#include "toolpath/heightmap/pocket/PocketOpenSides.h"

#include "geometry/clipper2/Clipper2.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace PocketOpenSides {

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;

// Above the floor by more than this the part stands over it; a floor
// face's own triangles and its tessellation's noise stay below.
constexpr double kAboveFloor = 0.01;
// How far beyond a side of the floor the part is looked for.
constexpr double kProbe = 0.2;
// Sides are judged in pieces no longer than this.
constexpr double kPiece = 2.0;
// How far into the floor a side's push starts.
constexpr double kOverlap = 0.05;
constexpr int kPrecision = 4;
// Square millimetres: a hole smaller than this in the carried region is a
// sliver of the booleans, not a part standing.
constexpr double kLeastIsland = 0.05;

PathsD booleanOf(Clipper2Lib::ClipType type, const PathsD& subject, const PathsD& clip)
{
    Clipper2Lib::ClipperD clipper(kPrecision);
    clipper.AddSubject(subject);
    if (!clip.empty())
        clipper.AddClip(clip);
    PathsD out;
    clipper.Execute(type, Clipper2Lib::FillRule::NonZero, out);
    return out;
}

// A ring turned to run counter-clockwise, so that rings of either turn
// add up under the non-zero rule.
PathD positive(PathD ring)
{
    if (Clipper2Lib::Area(ring) < 0.0)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

bool insideAny(const PathsD& region, const PointD& p)
{
    int winding = 0;
    for (const PathD& ring : region)
        if (Clipper2Lib::PointInPolygon(p, ring) != Clipper2Lib::PointInPolygonResult::IsOutside)
            winding += Clipper2Lib::Area(ring) > 0.0 ? 1 : -1;
    return winding > 0;
}

// The part of the triangle at or above height z, seen from above; empty
// when nothing of it is.
PathD partAbove(const glm::vec3* corners, double z)
{
    PathD out;
    for (int k = 0; k < 3; ++k) {
        const glm::dvec3 a(corners[k]), b(corners[(k + 1) % 3]);
        const bool aUp = a.z >= z, bUp = b.z >= z;
        if (aUp)
            out.push_back({a.x, a.y});
        if (aUp != bUp) {
            const double t = (z - a.z) / (b.z - a.z);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    return out;
}

// A piece of the floor's side, its outward normal, and whether it is open:
// nothing of the part lies just beyond it.
struct SidePiece
{
    PointD a, b;
    glm::dvec2 normal;
    bool open;
};

// Each side of the (counter-clockwise) ring cut into pieces of at most
// kPiece, each probed a little outside against the part's footprint.
std::vector<SidePiece> sidePieces(const PathD& ring, const PathsD& footprint)
{
    std::vector<SidePiece> pieces;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2 a(ring[i].x, ring[i].y), b(ring[(i + 1) % n].x, ring[(i + 1) % n].y);
        const double length = glm::length(b - a);
        if (length < 1e-9)
            continue;
        const glm::dvec2 along = (b - a) / length;
        const glm::dvec2 normal(along.y, -along.x);
        const int count = std::max(1, static_cast<int>(std::ceil(length / kPiece)));
        for (int k = 0; k < count; ++k) {
            const glm::dvec2 p = a + (b - a) * (double(k) / count);
            const glm::dvec2 q = a + (b - a) * (double(k + 1) / count);
            const glm::dvec2 probe = 0.5 * (p + q) + kProbe * normal;
            const bool open = !insideAny(footprint, {probe.x, probe.y});
            pieces.push_back({{p.x, p.y}, {q.x, q.y}, normal, open});
        }
    }
    return pieces;
}

// The piece of `reached` that holds the floor: the outline whose inside
// covers most of the ring, with the holes inside that outline, and the
// area of the ring it covers; none where no outline covers any.
std::optional<double> floorPiece(const PathsD& reached, const PathD& ring, PathD& outline,
                                 PathsD& holes)
{
    Clipper2Lib::ClipperD clipper(kPrecision);
    clipper.AddSubject(reached);
    Clipper2Lib::PolyTreeD tree;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, tree);
    const Clipper2Lib::PolyPathD* best = nullptr;
    double bestShare = 0.0;
    const std::function<void(const Clipper2Lib::PolyPathD&)> visit =
        [&](const Clipper2Lib::PolyPathD& node) {
            for (const auto& child : node) {
                if (!child->IsHole()) {
                    PathsD piece{child->Polygon()};
                    for (const auto& hole : *child)
                        piece.push_back(hole->Polygon());
                    const double share = std::abs(Clipper2Lib::Area(
                        booleanOf(Clipper2Lib::ClipType::Intersection, piece, {ring})));
                    if (share > bestShare) {
                        bestShare = share;
                        best = child.get();
                    }
                }
                visit(*child);
            }
        };
    visit(tree);
    if (best == nullptr)
        return std::nullopt;
    outline = best->Polygon();
    for (const auto& hole : *best)
        holes.push_back(hole->Polygon());
    return bestShare;
}

} // namespace

Part::Part(std::vector<glm::vec3> triangles) : triangles_(std::move(triangles))
{
    PathsD whole;
    for (std::size_t k = 0; k + 2 < triangles_.size(); k += 3) {
        PathD corners;
        for (int c = 0; c < 3; ++c)
            corners.push_back({triangles_[k + c].x, triangles_[k + c].y});
        if (std::abs(Clipper2Lib::Area(corners)) >= 1e-9)
            whole.push_back(positive(std::move(corners)));
    }
    for (const PathD& ring : booleanOf(Clipper2Lib::ClipType::Union, whole, {})) {
        std::vector<glm::dvec2> points;
        for (const PointD& p : ring)
            points.emplace_back(p.x, p.y);
        footprint_.push_back(std::move(points));
    }
}

Region carriedOut(const std::vector<glm::dvec2>& floor, const Part& part, double floorTop,
                  const glm::dvec2& low, const glm::dvec2& high)
{
    Region region;
    region.outline = floor;
    const std::vector<glm::vec3>& triangles = part.triangles();
    if (floor.size() < 3 || triangles.size() < 3 || !(low.x < high.x && low.y < high.y))
        return region;

    // The footprint of what of the part stands above the floor.
    PathsD footprint, standing;
    for (const std::vector<glm::dvec2>& ring : part.footprint()) {
        PathD points;
        for (const glm::dvec2& p : ring)
            points.push_back({p.x, p.y});
        footprint.push_back(std::move(points));
    }
    for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
        PathD above = partAbove(&triangles[k], floorTop + kAboveFloor);
        if (above.size() >= 3 && std::abs(Clipper2Lib::Area(above)) >= 1e-9)
            standing.push_back(positive(std::move(above)));
    }
    standing = booleanOf(Clipper2Lib::ClipType::Union, standing, {});

    PathD ring;
    for (const glm::dvec2& p : floor)
        ring.push_back({p.x, p.y});
    ring = positive(ring);
    const double reach = glm::length(high - low) + 1.0;

    // Each side cut into pieces; an open one is carried out along its
    // outward normal.
    const std::vector<SidePiece> pieces = sidePieces(ring, footprint);
    PathsD grown{ring};
    const auto out = [&](const PointD& p, const glm::dvec2& d) -> PointD {
        return {p.x + d.x, p.y + d.y};
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const SidePiece& piece = pieces[i];
        if (!piece.open)
            continue;
        // From a little inside the floor, so that the union joins them
        // whole instead of leaving a slit along the side.
        const glm::dvec2 push = reach * piece.normal, back = -kOverlap * piece.normal;
        grown.push_back(positive(
            {out(piece.a, back), out(piece.b, back), out(piece.b, push), out(piece.a, push)}));
        // Round a corner between two open pieces that turns outward, the
        // wedge between their pushes is the stock beyond the corner.
        const SidePiece& next = pieces[(i + 1) % pieces.size()];
        if (!next.open)
            continue;
        const double turn = piece.normal.x * next.normal.y - piece.normal.y * next.normal.x;
        const double meet = 1.0 + glm::dot(piece.normal, next.normal);
        if (turn <= 1e-12 || meet < 0.1)
            continue;
        const glm::dvec2 mitre = (piece.normal + next.normal) / meet;
        grown.push_back(positive({out(piece.b, -kOverlap * mitre), out(piece.b, push),
                                  out(piece.b, reach * mitre), out(piece.b, reach * next.normal)}));
    }
    if (grown.size() == 1)
        return region;

    const PathsD box{{{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}}};
    PathsD reached = booleanOf(Clipper2Lib::ClipType::Union, grown, {});
    reached = booleanOf(Clipper2Lib::ClipType::Intersection, reached, box);
    reached = booleanOf(Clipper2Lib::ClipType::Difference, reached, standing);

    // Half the floor at least, or the floor is left as it was.
    PathD outline;
    PathsD holes;
    const std::optional<double> share = floorPiece(reached, ring, outline, holes);
    if (!share || *share < 0.5 * std::abs(Clipper2Lib::Area(ring)))
        return region;
    region.carried = true;
    region.outline.clear();
    for (const PointD& p : outline)
        region.outline.emplace_back(p.x, p.y);
    for (const PathD& hole : holes) {
        // Slivers the union leaves between the pushes are no part.
        if (std::abs(Clipper2Lib::Area(hole)) < kLeastIsland)
            continue;
        std::vector<glm::dvec2> island;
        for (const PointD& p : hole)
            island.emplace_back(p.x, p.y);
        region.islands.push_back(std::move(island));
    }
    return region;
}

} // namespace PocketOpenSides
