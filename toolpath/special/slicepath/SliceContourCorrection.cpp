/*
 * Moves slice contours by the cutter radius, so that they describe the path of the cutter's
 * centre. The signed area splits the input into outers and holes, and each outer found inside a
 * hole becomes an island of it. A hole is shrunk, its islands are grown, and the difference is the
 * room left for the centre; the remaining outers are grown and united. The new list replaces the
 * caller's at the end.
 */
#include "toolpath/special/slicepath/SliceContourCorrection.h"

#include "toolpath/special/slicepath/SliceContourOps.h"

#include "geometry/clipper2/Clipper2.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct ClassifiedContour
{
    std::size_t index = 0; // place in the input list
    Clipper2Lib::PathD path;
    double area = 0.0;
};

// Sorts by size without the sign, since holes carry negative areas and would otherwise come out
// largest first.
void sortByAbsoluteArea(std::vector<ClassifiedContour*>& list)
{
    std::sort(list.begin(), list.end(), [](const ClassifiedContour* a, const ClassifiedContour* b) {
        return std::abs(a->area) < std::abs(b->area);
    });
}

} // namespace

struct Contour pathToContour(const Clipper2Lib::PathD& path, float z, bool outer, bool clockwise)
{
    struct Contour contour;
    contour.external = outer;
    contour.clockwise = clockwise;
    contour.points.reserve(path.size());
    for (const Clipper2Lib::PointD& p : path)
        contour.points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), z);
    return contour;
}

// An empty list, or a first contour without points, is left as it is. The height of the first
// point is used for the whole result, so the contours must belong to one layer.
void correctContourPaths(std::vector<struct Contour>& contours, float radius)
{
    if (contours.empty() || contours.front().points.empty())
        return;
    const float z = contours.front().points.front().z;
    const double r = static_cast<double>(radius);

    // Sized once and not resized afterwards, because the two lists hold pointers into it.
    std::vector<ClassifiedContour> all(contours.size());
    std::vector<ClassifiedContour*> outers, holes;
    std::vector<bool> used(contours.size(), false);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        all[i].index = i;
        all[i].path = slicepath::contourPath(contours[i]);
        all[i].area = Clipper2Lib::Area(all[i].path);
        (all[i].area > 0.0 ? outers : holes).push_back(&all[i]);
    }
    sortByAbsoluteArea(holes);
    sortByAbsoluteArea(outers);

    // Smallest holes first, so an outer inside nested holes belongs to the
    // innermost one.
    std::map<std::size_t, std::vector<const ClassifiedContour*>> islands;
    for (const ClassifiedContour* hole : holes) {
        // Creates the entry even for a hole without islands; the loop below walks this map and
        // would otherwise skip that hole.
        auto& list = islands[hole->index];
        for (const ClassifiedContour* outer : outers) {
            if (used[outer->index])
                continue;
            // One vertex stands for the whole outer, which presumes that contours do not cross. A
            // vertex on the hole's edge does not count as inside.
            if (Clipper2Lib::PointInPolygon(outer->path.front(), hole->path) ==
                Clipper2Lib::PointInPolygonResult::IsInside) {
                list.push_back(outer);
                used[outer->index] = true;
            }
        }
    }

    std::vector<struct Contour> result;
    // The map is keyed by input index, so holes are processed in input order and not by size.
    for (const auto& [holeIndex, holeIslands] : islands) {
        Clipper2Lib::PathsD grownIslands;
        for (const ClassifiedContour* island : holeIslands)
            grownIslands =
                slicepath::unite(grownIslands, slicepath::offsetSimplified(island->path, r));
        grownIslands =
            Clipper2Lib::SimplifyPaths(grownIslands, slicepath::kSimplifyTolerance, true);
        used[holeIndex] = true;
        // With r = 3 a square hole 20 wide shrinks to 14, and an island 4 wide inside it grows to
        // about 10, leaving a ring about 2 wide.
        Clipper2Lib::PathsD shrunk = slicepath::offsetSimplified(all[holeIndex].path, -r);
        std::reverse(shrunk.begin(), shrunk.end());
        for (const Clipper2Lib::PathD& path : slicepath::subtract(shrunk, grownIslands)) {
            // The layer answers with positive outer paths: reversed, the hole
            // walls run clockwise and the outlines round islands anticlockwise.
            const Clipper2Lib::PathD reversed = Clipper2Lib::ReversePath(path);
            const float area = static_cast<float>(Clipper2Lib::Area(reversed));
            if (std::abs(area) < 0.1f)
                continue;
            result.push_back(pathToContour(reversed, z, area >= 0.0f, area < 0.0f));
        }
    }

    Clipper2Lib::PathsD merged;
    // Islands were already handled with their hole. Outlines that overlap once grown become one:
    // with r = 3, two squares 4 apart merge.
    for (const ClassifiedContour* outer : outers)
        if (!used[outer->index])
            merged = slicepath::unite(merged, slicepath::offsetSimplified(outer->path, r));
    for (const Clipper2Lib::PathD& path : merged) {
        if (std::abs(Clipper2Lib::Area(path)) < static_cast<double>(0.1f))
            continue;
        result.push_back(pathToContour(path, z, true, false));
    }
    // The input is not changed before this point, so an exception from the steps above leaves the
    // caller's contours intact.
    contours = std::move(result);
}
