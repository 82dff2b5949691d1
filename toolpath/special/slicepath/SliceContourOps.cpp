/*
 * Bridges slice contours to the polygon library: a contour is widened to a double path, offset and
 * simplified, and sets of paths are combined by booleans. The two boolean entry points differ only
 * in the clip type they pass to one shared helper, which works at the same two decimals as the
 * offset.
 */
#include "toolpath/special/slicepath/SliceContourOps.h"

#include "geometry/clipper2/Clipper2.h"

namespace slicepath {

namespace {

constexpr int kPrecision = 2;

Clipper2Lib::PathsD boolean(Clipper2Lib::ClipType type, const Clipper2Lib::PathsD& subject,
                            const Clipper2Lib::PathsD& clip)
{
    Clipper2Lib::ClipperD clipper(kPrecision);
    clipper.AddSubject(subject);
    clipper.AddClip(clip);
    Clipper2Lib::PathsD result;
    // Non-zero filling adds up windings, so a clockwise hole inside a counter-clockwise outer
    // cancels to zero and stays empty.
    clipper.Execute(type, Clipper2Lib::FillRule::NonZero, result);
    return result;
}

} // namespace

Clipper2Lib::PathD contourPath(const struct Contour& contour)
{
    Clipper2Lib::PathD path;
    path.reserve(contour.points.size());
    for (const glm::vec3& p : contour.points)
        path.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
    return path;
}

Clipper2Lib::PathsD offsetSimplified(const Clipper2Lib::PathD& path, double delta)
{
    const Clipper2Lib::PathsD grown =
        Clipper2Lib::InflatePaths({path}, delta, Clipper2Lib::JoinType::Round,
                                  Clipper2Lib::EndType::Polygon, 2.0, kPrecision, 0.0);
    return Clipper2Lib::SimplifyPaths(grown, kSimplifyTolerance, true);
}

Clipper2Lib::PathsD unite(const Clipper2Lib::PathsD& subject, const Clipper2Lib::PathsD& clip)
{
    return boolean(Clipper2Lib::ClipType::Union, subject, clip);
}

Clipper2Lib::PathsD subtract(const Clipper2Lib::PathsD& subject, const Clipper2Lib::PathsD& clip)
{
    return boolean(Clipper2Lib::ClipType::Difference, subject, clip);
}

} // namespace slicepath
