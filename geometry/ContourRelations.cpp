// How closed contours lie to each other, coverage, segment crossings and
// ring rotation.
#include "geometry/ContourRelations.h"

#include "geometry/PointClassifier.h"
#include "geometry/clipper2/Clipper2Engine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Utility::contour {

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PointInPolygonResult;

// Below this many point tests the plain test is quicker than sorting the
// other contour's edges by height first.
constexpr std::size_t kPlainTests = 2048;

// The class all vertices of `path` share against `other`, or nothing when
// they differ (the contours cross or touch).
std::optional<PointInPolygonResult> commonClass(const PathD& path, const PathD& other)
{
    if (path.empty())
        throw std::out_of_range("vector");
    if (path.size() * other.size() < kPlainTests) {
        const PointInPolygonResult first = Clipper2Lib::PointInPolygon(path.front(), other);
        for (size_t i = 1; i < path.size(); ++i) {
            if (Clipper2Lib::PointInPolygon(path[i], other) != first)
                return std::nullopt;
        }
        return first;
    }
    const PointClassifier classifier(other);
    const PointInPolygonResult first = classifier.classify(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        if (classifier.classify(path[i]) != first)
            return std::nullopt;
    }
    return first;
}

} // namespace

ContourBox contourBox(const PathD& path)
{
    ContourBox box;
    if (path.empty())
        return box;
    box = {path.front().x, path.front().y, path.front().x, path.front().y, true};
    for (const Clipper2Lib::PointD& p : path) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return ContourBox{};
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

// Apart in y, no edge of one reaches a vertex's height of the other. Apart
// in x, each crossing test's sign is certain only when the gap is well
// above the rounding of its cross product, hence the margin.
bool boxesApart(const ContourBox& p, const ContourBox& q)
{
    if (!p.usable || !q.usable)
        return false;
    if (p.maxY < q.minY || q.maxY < p.minY)
        return true;
    const double reach =
        std::max({std::abs(p.minX), std::abs(p.maxX), std::abs(q.minX), std::abs(q.maxX),
                  std::abs(p.minY), std::abs(p.maxY), std::abs(q.minY), std::abs(q.maxY)});
    const double margin = 1e-9 * (1.0 + reach);
    return p.maxX + margin < q.minX || q.maxX + margin < p.minX;
}

int positionalRelationship(const PathD& a, const PathD& b)
{
    if (a.empty() || b.empty())
        throw std::out_of_range("vector");
    if (boxesApart(contourBox(a), contourBox(b)))
        return 0;
    const auto ca = commonClass(a, b);
    if (!ca)
        return 3;
    const auto cb = commonClass(b, a);
    if (!cb)
        return 3;
    using R = PointInPolygonResult;
    if (*ca == R::IsOutside && *cb == R::IsInside)
        return 2;
    if (*ca == R::IsOutside && *cb == R::IsOutside)
        return 0;
    if (*ca == R::IsInside && *cb == R::IsOutside)
        return 1;
    return 3;
}

bool covers(const Clipper2Lib::PathsD& a, const Clipper2Lib::PathsD& b)
{
    Clipper2Lib::ClipperD clipper(4);
    clipper.AddSubject(b);
    clipper.AddClip(a);
    Clipper2Lib::PathsD rest;
    const bool ok =
        clipper.Execute(Clipper2Lib::ClipType::Difference, Clipper2Lib::FillRule::NonZero, rest);
    return ok && rest.empty();
}

bool segmentMeetsContour(const Clipper2Lib::PathsD& contours, double x1, double y1, double x2,
                         double y2, PathD& hit)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    for (const PathD& contour : contours) {
        const size_t n = contour.size();
        for (size_t j = 0; j < n; ++j) {
            const Clipper2Lib::PointD& p = contour[j];
            const Clipper2Lib::PointD& q = contour[j + 1 == n ? 0 : j + 1];
            const double ex = q.x - p.x;
            const double ey = q.y - p.y;
            const double ox = p.x - x1;
            const double oy = p.y - y1;
            const double denominator = dy * ex - dx * ey;
            // Parallel and collinear edges give inf or NaN and fail the test.
            // One quotient outside [0, 1] settles it, as it does for most
            // edges: the other is then not needed.
            const double t = (ex * oy - ey * ox) / denominator;
            if (!(t >= 0.0 && t <= 1.0))
                continue;
            const double u = (dx * oy - dy * ox) / denominator;
            if (u >= 0.0 && u <= 1.0) {
                if (&hit != &contour)
                    hit = contour;
                return true;
            }
        }
    }
    return false;
}

void rotateToNearest(PathD& ring, double x, double y)
{
    double bestDistance = 1000000.0;
    size_t best = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const double distance = std::hypot(ring[i].x - x, ring[i].y - y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(best), ring.end());
}

} // namespace Utility::contour
