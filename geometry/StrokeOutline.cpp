// Stroke outlines of lines, self-union of one ring and the single offset.
#include "geometry/StrokeOutline.h"

#include "geometry/ContourConversion.h"
#include "geometry/clipper2/Clipper2Engine.h"
#include "geometry/clipper2/Clipper2Offset.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cmath>

namespace Utility::contour {

using Clipper2Lib::EndType;
using Clipper2Lib::JoinType;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

RingList strokeOutline(const Ring& line, double width)
{
    if (line.size() < 2)
        return {};
    // A band |width| wide with round joins and caps, on a grid of 0.01.
    const PathsD outline = Clipper2Lib::InflatePaths({toPathD(line)}, std::abs(width),
                                                     JoinType::Round, EndType::Round, 4.0, 2, 0.0);
    RingList result;
    for (PathD path : Clipper2Lib::SimplifyPaths(outline, 0.00001, true)) {
        // Every ring comes out positive, the inner ring of a closed band too.
        if (path.size() >= 3 && Clipper2Lib::Area(path) < 0.0)
            std::reverse(path.begin(), path.end());
        if (std::abs(Clipper2Lib::Area(path)) > 0.0001)
            result.push_back(toRing(path, true));
    }
    return result;
}

RingList selfUnion(const Ring& ring)
{
    if (ring.size() < 2)
        return {};
    Clipper2Lib::ClipperD clipper(4);
    clipper.AddSubject({toPathD(ring)});
    PathsD solution;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, solution);
    RingList result;
    for (const PathD& path : solution) {
        if (std::abs(Clipper2Lib::Area(path)) > 0.0001)
            result.push_back(toRing(path, true));
    }
    return result;
}

Ring singleOffset(const Ring& ring, double offset)
{
    const PathsD solution = Clipper2Lib::InflatePaths({toPathD(ring)}, offset, JoinType::Round,
                                                      EndType::Polygon, 2.0, 4, 0.0);
    if (solution.empty())
        return {};
    // Of several result rings (islands, holes) the largest stands for the offset.
    return toRing(solution[largestAreaIndex(solution)], false);
}

} // namespace Utility::contour
