#include "geometry/ContourLinking.h"

#include "geometry/ContourRelations.h"
#include "geometry/clipper2/Clipper2Offset.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cmath>

namespace Utility::contour {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

namespace {

constexpr int kRelationInside = 1;   // first lies strictly inside second
constexpr int kRelationContains = 2; // second lies strictly inside first

double distanceToReference(const PathD& ring, const ReferencePoint& reference)
{
    const Clipper2Lib::PointD& first = ring.at(0);
    return std::hypot(first.x - static_cast<double>(reference.x),
                      first.y - static_cast<double>(reference.y));
}

// The link from the chain's last ring to the new ring must stay clear of the barrier.
bool linkCrossesBarrier(const PathsD& barrier, const PathD& from, const PathD& to)
{
    PathD hit;
    return segmentMeetsContour(barrier, from.at(0).x, from.at(0).y, to.at(0).x, to.at(0).y, hit);
}

// Appends each ring to the last chain whose last ring relates to it by
// `selectingRelation`, or opens a new chain. Chains whose last ring's box
// lies apart from the ring's are separate from it (relation 0, never the
// one selected) without classifying a point: each box is computed once.
void linkRings(std::vector<PathsD>& chains, PathsD& rings, int selectingRelation,
               const PathsD& barrier, const ReferencePoint* firstStart)
{
    std::vector<ContourBox> lastBoxes;
    lastBoxes.reserve(chains.size() + rings.size());
    for (const PathsD& chain : chains)
        lastBoxes.push_back(contourBox(chain.back()));
    for (PathD& ring : rings) {
        const ContourBox box = contourBox(ring);
        size_t selected = chains.size();
        for (size_t k = chains.size(); k-- > 0;) {
            if (boxesApart(lastBoxes[k], box))
                continue;
            if (positionalRelationship(chains[k].back(), ring) == selectingRelation) {
                selected = k;
                break;
            }
        }
        if (selected == chains.size()) {
            if (firstStart != nullptr && chains.empty())
                rotateToNearest(ring, firstStart->x, firstStart->y);
            chains.push_back({ring});
            lastBoxes.push_back(box);
            continue;
        }
        const PathD& previous = chains[selected].back();
        rotateToNearest(ring, previous.at(0).x, previous.at(0).y);
        if (linkCrossesBarrier(barrier, previous, ring)) {
            chains.push_back({ring});
            lastBoxes.push_back(box);
        } else {
            chains[selected].push_back(ring);
            lastBoxes[selected] = box;
        }
    }
}

} // namespace

PathsD levelOffset(const PathsD& paths, double delta, int precision)
{
    return Clipper2Lib::SimplifyPaths(
        Clipper2Lib::InflatePaths(paths, delta, Clipper2Lib::JoinType::Round,
                                  Clipper2Lib::EndType::Polygon, 2.0, precision, 0.0),
        0.001, true);
}

bool hasTinyRing(const PathsD& paths)
{
    return std::any_of(paths.begin(), paths.end(), [](const PathD& ring) {
        return std::abs(Clipper2Lib::Area(ring)) < kTinyArea;
    });
}

bool hasThinRing(const PathsD& paths)
{
    return std::any_of(paths.begin(), paths.end(),
                       [](const PathD& ring) { return std::abs(Clipper2Lib::Area(ring)) < 1.0; });
}

double sumOfSignedAreas(const PathsD& paths)
{
    double sum = 0.0;
    for (const PathD& ring : paths)
        sum += Clipper2Lib::Area(ring);
    return sum;
}

void ReferencePoint::setTo(const PathD& ring)
{
    x = static_cast<float>(ring.at(0).x);
    y = static_cast<float>(ring.at(0).y);
    set = true;
}

void sortByReference(PathsD& rings, const ReferencePoint& reference)
{
    // Distances first, so an empty ring throws before anything moves.
    std::vector<std::pair<double, size_t>> order;
    order.reserve(rings.size());
    for (size_t i = 0; i < rings.size(); ++i)
        order.emplace_back(distanceToReference(rings[i], reference), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    PathsD sorted;
    sorted.reserve(rings.size());
    for (const auto& entry : order)
        sorted.push_back(std::move(rings[entry.second]));
    rings = std::move(sorted);
}

LevelRings splitLevel(const PathsD& sorted)
{
    LevelRings level;
    for (const PathD& ring : sorted) {
        const double area = Clipper2Lib::Area(ring);
        if (std::abs(area) <= kKeepArea)
            continue;
        level.kept.push_back(ring);
        (area > 0.0 ? level.outer : level.holes).push_back(ring);
    }
    return level;
}

PathsD substantialRings(const PathsD& rings)
{
    PathsD result;
    for (const PathD& ring : rings) {
        if (std::abs(Clipper2Lib::Area(ring)) > kTinyArea)
            result.push_back(ring);
    }
    return result;
}

void linkLevel(std::vector<PathsD>& outerChains, std::vector<PathsD>& holeChains, LevelRings& level,
               const PathsD& linkBarrier, ReferencePoint& reference)
{
    // An outer ring continues the chain whose last ring surrounds it.
    linkRings(outerChains, level.outer, kRelationContains, linkBarrier, nullptr);
    if (!level.outer.empty())
        reference.setTo(level.outer.front());
    // A hole continues the chain whose last ring it surrounds; the very first
    // hole chain starts near the reference point.
    linkRings(holeChains, level.holes, kRelationInside, linkBarrier, &reference);
}

} // namespace Utility::contour
