#include "pcb/services/toolpath/PCBClearanceRegions.h"

#include "pcb/services/toolpath/PCBGroupedOffset.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pcbclearance {

using namespace Clipper2Lib;

PathsD booleanOf(ClipType type, const PathsD& subjects, const PathsD& clips)
{
    ClipperD clipper(kPrecision);
    clipper.AddSubject(subjects);
    if (!clips.empty())
        clipper.AddClip(clips);
    PathsD result;
    clipper.Execute(type, FillRule::EvenOdd, result);
    return result;
}

PathsD inflated(const PathsD& paths, double delta)
{
    return offsetByGroups(paths, delta, [](const PathsD& group, double by) {
        return InflatePaths(group, by, JoinType::Round, EndType::Polygon, 2.0, kPrecision, 0.0);
    });
}

PathsD opened(const PathsD& paths, double by)
{
    // The booleans round to a binary grid, the offsets to a decimal one: a
    // ring the booleans leave thin enough can wind the other way once the
    // offset rounds it, and the offsetter, which takes every ring's sense
    // from the lowest one, then reads the whole region inside out and
    // loses it. Rounded to the offsets' grid and resolved there first,
    // each ring keeps its sense.
    const double scale = std::pow(10.0, kPrecision);
    Clipper64 clipper;
    clipper.AddSubject(ScalePaths64(paths, scale));
    Paths64 onGrid;
    clipper.Execute(ClipType::Union, FillRule::EvenOdd, onGrid);
    return inflated(inflated(ScalePathsD(onGrid, scale), -by), by);
}

double netArea(const PathsD& paths)
{
    double total = 0.0;
    for (const PathD& path : paths)
        total += Area(path);
    return total;
}

bool hasArea(const PathsD& paths)
{
    for (const PathD& path : paths)
        if (path.size() >= 3 && std::abs(Area(path)) > 1e-8)
            return true;
    return false;
}

ClearanceBox boxOf(const PathD& path)
{
    ClearanceBox box{
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const PointD& p : path) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

ClearanceBox boxOf(const PathsD& paths)
{
    ClearanceBox box = boxOf(PathD());
    for (const PathD& path : paths) {
        const ClearanceBox b = boxOf(path);
        box.minX = std::min(box.minX, b.minX);
        box.minY = std::min(box.minY, b.minY);
        box.maxX = std::max(box.maxX, b.maxX);
        box.maxY = std::max(box.maxY, b.maxY);
    }
    return box;
}

bool overlaps(const ClearanceBox& a, const ClearanceBox& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

PathsD toolReachableArea(const PathsD& region, double w)
{
    const PathsD eroded = inflated(region, -0.5 * w);
    if (!hasArea(eroded))
        return {};
    return booleanOf(ClipType::Intersection, inflated(eroded, 0.5 * w), region);
}

namespace {

void collectGroups(const PolyPathD& node, unsigned depth, std::vector<PathsD>& out)
{
    for (const auto& child : node) {
        const unsigned level = depth + 1;
        if (level % 2 == 1) {
            PathsD group{child->Polygon()};
            for (const auto& hole : *child)
                group.push_back(hole->Polygon());
            if (std::abs(netArea(group)) > 1e-8)
                out.push_back(std::move(group));
        }
        collectGroups(*child, level, out);
    }
}

} // namespace

std::vector<PathsD> splitIntoRegions(const PathsD& paths)
{
    ClipperD clipper(kPrecision);
    clipper.AddSubject(paths);
    PolyTreeD tree;
    clipper.Execute(ClipType::Union, FillRule::EvenOdd, tree);
    std::vector<PathsD> groups;
    collectGroups(tree, 0, groups);
    return groups;
}

} // namespace pcbclearance
