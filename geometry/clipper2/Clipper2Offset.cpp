#include "Clipper2Offset.h"

#include "Clipper1Bridge.h"

#include <algorithm>
#include <limits>

namespace Clipper2Lib {

namespace {

constexpr double kDefaultArcTolerance = 0.25;

bool isOpen(EndType endType)
{
    return endType != EndType::Polygon;
}

ClipperLib::EndType toClipper1(EndType endType)
{
    switch (endType) {
    case EndType::Polygon:
        return ClipperLib::etClosedPolygon;
    case EndType::Joined:
        return ClipperLib::etClosedLine;
    case EndType::Butt:
        return ClipperLib::etOpenButt;
    case EndType::Square:
        return ClipperLib::etOpenSquare;
    case EndType::Round:
        return ClipperLib::etOpenRound;
    }
    throw std::invalid_argument("Unknown end type");
}

ClipperLib::JoinType toClipper1(JoinType joinType)
{
    switch (joinType) {
    case JoinType::Square:
        return ClipperLib::jtSquare;
    case JoinType::Round:
        return ClipperLib::jtRound;
    case JoinType::Miter:
        return ClipperLib::jtMiter;
    case JoinType::Bevel:
        break;
    }
    throw std::invalid_argument("Bevel joins are not supported by the offset layer");
}

// Clipper2 keeps the orientation of its input: the path holding the lowest
// point (largest y, then smallest x) among paths with area decides whether
// the input counts as reversed. Clipper 1 always answers with positive outer
// boundaries, so reversed input gets its results reversed back.
bool inputIsReversed(const Paths64& paths)
{
    bool found = false;
    Point64 lowest;
    double lowestArea = 0.0;
    for (const Path64& path : paths) {
        const double area = Area(path);
        if (area == 0.0)
            continue;
        for (const Point64& pt : path) {
            if (!found || pt.y > lowest.y || (pt.y == lowest.y && pt.x < lowest.x)) {
                found = true;
                lowest = pt;
                lowestArea = area;
            }
        }
    }
    return found && lowestArea < 0.0;
}

} // namespace

Paths64 InflatePaths(const Paths64& paths, double delta, JoinType joinType, EndType endType,
                     double miterLimit, double arcTolerance)
{
    if (delta == 0.0)
        return paths;
    if (!std::isfinite(delta))
        return {};
    // Open paths are widened to a band |delta| wide in all.
    const double applied = isOpen(endType) ? std::abs(delta) * 0.5 : delta;

    ClipperLib::ClipperOffset offset(miterLimit, arcTolerance > 0.0
                                                     ? arcTolerance
                                                     : std::log10(2.0 + std::abs(applied)) *
                                                           kDefaultArcTolerance);
    offset.AddPaths(bridge::toClipper1(paths), toClipper1(joinType), toClipper1(endType));
    ClipperLib::Paths solution;
    offset.Execute(solution, applied);

    Paths64 result = bridge::fromClipper1(solution);
    if (!isOpen(endType) && inputIsReversed(paths)) {
        for (Path64& path : result)
            std::reverse(path.begin(), path.end());
    }
    return result;
}

PathsD InflatePaths(const PathsD& paths, double delta, JoinType joinType, EndType endType,
                    double miterLimit, int precision, double arcTolerance)
{
    CheckPrecisionRange(precision);
    if (delta == 0.0)
        return paths;
    const double scale = std::pow(10.0, precision);
    // The arc tolerance is already in grid units of 10^-precision, as in
    // Clipper2: only the coordinates and the distance are scaled.
    const Paths64 solution = InflatePaths(ScalePaths64(paths, scale), delta * scale, joinType,
                                          endType, miterLimit, arcTolerance);
    return ScalePathsD(solution, scale);
}

} // namespace Clipper2Lib
