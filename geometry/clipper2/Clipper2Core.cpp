/*
 * Checks the precision range and moves paths between double and integer grids. Going to integers
 * multiplies and rounds, coming back divides, so a round trip needs the same factor both times.
 */
#include "geometry/clipper2/Clipper2Core.h"

namespace Clipper2Lib {

void CheckPrecisionRange(int precision)
{
    if (precision < kMinPrecision || precision > kMaxPrecision)
        throw Clipper2Exception("Precision exceeds the permitted range");
}

Path64 ScalePath64(const PathD& path, double scale)
{
    Path64 result;
    result.reserve(path.size());
    for (const PointD& pt : path)
        result.emplace_back(RoundToInt64(pt.x * scale), RoundToInt64(pt.y * scale));
    return result;
}

Paths64 ScalePaths64(const PathsD& paths, double scale)
{
    Paths64 result;
    result.reserve(paths.size());
    for (const PathD& path : paths)
        result.push_back(ScalePath64(path, scale));
    return result;
}

// Takes the factor used for scaling up and divides by it: 38 with divisor 128 gives 0.296875.
PathD ScalePathD(const Path64& path, double divisor)
{
    PathD result;
    result.reserve(path.size());
    for (const Point64& pt : path)
        result.emplace_back(static_cast<double>(pt.x) / divisor,
                            static_cast<double>(pt.y) / divisor);
    return result;
}

PathsD ScalePathsD(const Paths64& paths, double divisor)
{
    PathsD result;
    result.reserve(paths.size());
    for (const Path64& path : paths)
        result.push_back(ScalePathD(path, divisor));
    return result;
}

} // namespace Clipper2Lib
