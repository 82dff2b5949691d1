/*
 * Converts paths point by point and enumerations case by case between the two libraries' types,
 * holding no state. The overloads for lists of paths call the single-path ones, so order, point
 * count and empty paths survive in both directions. An enumeration value without a counterpart
 * raises std::invalid_argument instead of falling back to some default.
 */
#include "geometry/clipper2/Clipper1Bridge.h"

#include <stdexcept>

namespace Clipper2Lib::bridge {

ClipperLib::Path toClipper1(const Path64& path)
{
    ClipperLib::Path result;
    result.reserve(path.size());
    for (const Point64& pt : path)
        result.emplace_back(pt.x, pt.y);
    return result;
}

ClipperLib::Paths toClipper1(const Paths64& paths)
{
    ClipperLib::Paths result;
    result.reserve(paths.size());
    for (const Path64& path : paths)
        result.push_back(toClipper1(path));
    return result;
}

Path64 fromClipper1(const ClipperLib::Path& path)
{
    Path64 result;
    result.reserve(path.size());
    for (const ClipperLib::IntPoint& pt : path)
        result.emplace_back(pt.X, pt.Y);
    return result;
}

Paths64 fromClipper1(const ClipperLib::Paths& paths)
{
    Paths64 result;
    result.reserve(paths.size());
    for (const ClipperLib::Path& path : paths)
        result.push_back(fromClipper1(path));
    return result;
}

// A plain mapping; the throw after the switch is reached only by a value outside the four
// enumerators, such as one cast from an integer.
ClipperLib::PolyFillType toClipper1(FillRule rule)
{
    switch (rule) {
    case FillRule::EvenOdd:
        return ClipperLib::pftEvenOdd;
    case FillRule::NonZero:
        return ClipperLib::pftNonZero;
    case FillRule::Positive:
        return ClipperLib::pftPositive;
    case FillRule::Negative:
        return ClipperLib::pftNegative;
    }
    throw std::invalid_argument("Unknown fill rule");
}

ClipperLib::ClipType toClipper1(ClipType type)
{
    switch (type) {
    case ClipType::Intersection:
        return ClipperLib::ctIntersection;
    case ClipType::Union:
        return ClipperLib::ctUnion;
    case ClipType::Difference:
        return ClipperLib::ctDifference;
    case ClipType::Xor:
        return ClipperLib::ctXor;
    // None leaves the switch and meets the same throw as an unknown value, so a caller has to sort
    // it out beforehand, as runClipper1 does.
    case ClipType::None:
        break;
    }
    throw std::invalid_argument("Clip type None cannot be executed");
}

} // namespace Clipper2Lib::bridge
