#include "geometry/clipper2/Clipper2Offset.h"

#include "geometry/clipper2/Clipper1Bridge.h"
#include "geometry/clipper2/Clipper2Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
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
    throw std::invalid_argument("Bevel joins of open paths are not supported by the offset layer");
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

// Clipper 1 has no bevel join: each path is offset edge by edge, with one
// chord across every vertex where the offset edges part and the vertex
// itself between offset edges that overlap (so the overlap winds forwards),
// and the raw loops are resolved by a union that keeps positive winding.
Path64 rawBevelOffset(const Path64& input, double delta)
{
    Path64 path;
    for (const Point64& pt : input)
        if (path.empty() || pt != path.back())
            path.push_back(pt);
    while (path.size() > 1 && path.front() == path.back())
        path.pop_back();
    const size_t n = path.size();
    if (n < 3)
        return {};
    Path64 out;
    out.reserve(2 * n);
    auto at = [&](size_t i) {
        return std::array<double, 2>{static_cast<double>(path[i % n].x),
                                     static_cast<double>(path[i % n].y)};
    };
    auto push = [&](double x, double y) {
        const Point64 p(RoundToInt64(x), RoundToInt64(y));
        if (out.empty() || out.back() != p)
            out.push_back(p);
    };
    for (size_t i = 0; i < n; ++i) {
        const auto p0 = at(i + n - 1), p1 = at(i), p2 = at(i + 1);
        const double d1x = p1[0] - p0[0], d1y = p1[1] - p0[1];
        const double d2x = p2[0] - p1[0], d2y = p2[1] - p1[1];
        const double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
        // Right-hand normals: outwards on a counter-clockwise boundary.
        const double n1x = d1y / l1 * delta, n1y = -d1x / l1 * delta;
        const double n2x = d2y / l2 * delta, n2y = -d2x / l2 * delta;
        const double cross = (d1x * d2y - d1y * d2x) / (l1 * l2);
        const double dot = (d1x * d2x + d1y * d2y) / (l1 * l2);
        if (std::abs(cross) < 1e-12 && dot > 0.0) {
            push(p1[0] + n1x, p1[1] + n1y);
            continue;
        }
        push(p1[0] + n1x, p1[1] + n1y);
        if (cross * delta < 0.0)
            push(p1[0], p1[1]);
        push(p1[0] + n2x, p1[1] + n2y);
    }
    return out;
}

Paths64 bevelOffset(const Paths64& paths, double delta)
{
    const bool reversed = inputIsReversed(paths);
    Paths64 raw;
    for (const Path64& path : paths) {
        Path64 offset = rawBevelOffset(reversed ? ReversePath(path) : path, delta);
        if (offset.size() >= 3)
            raw.push_back(std::move(offset));
    }
    Paths64 result;
    if (raw.empty())
        return result;
    Clipper64 clipper;
    clipper.AddSubject(raw);
    if (!clipper.Execute(ClipType::Union, FillRule::Positive, result))
        return {};
    if (reversed)
        for (Path64& path : result)
            std::reverse(path.begin(), path.end());
    return result;
}

// Clipper2 accepts coordinates up to a quarter of the 64-bit range; Clipper 1
// would throw its own error further out, or wrap silently before that.
constexpr double kMaxCoord = static_cast<double>(std::numeric_limits<int64_t>::max() >> 2);

template <typename T> void checkCoordinateRange(const Paths<T>& paths, double scale)
{
    for (const Path<T>& path : paths)
        for (const Point<T>& pt : path) {
            const double x = static_cast<double>(pt.x) * scale;
            const double y = static_cast<double>(pt.y) * scale;
            if (std::abs(x) > kMaxCoord || std::abs(y) > kMaxCoord)
                throw Clipper2Exception("Values exceed permitted range");
        }
}

} // namespace

Paths64 InflatePaths(const Paths64& paths, double delta, JoinType joinType, EndType endType,
                     double miterLimit, double arcTolerance)
{
    if (delta == 0.0)
        return paths;
    if (!std::isfinite(delta))
        return {};
    checkCoordinateRange(paths, 1.0);
    if (joinType == JoinType::Bevel && endType == EndType::Polygon)
        return bevelOffset(paths, delta);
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
    checkCoordinateRange(paths, scale);
    // The arc tolerance is already in grid units of 10^-precision, as in
    // Clipper2: only the coordinates and the distance are scaled.
    const Paths64 solution = InflatePaths(ScalePaths64(paths, scale), delta * scale, joinType,
                                          endType, miterLimit, arcTolerance);
    return ScalePathsD(solution, scale);
}

// The offsetter with the scaled input added, and whether its answers are
// reversed back; made at the first distance that needs it.
struct InflateSeries::Prepared
{
    Prepared(double miterLimit, double arcTolerance) : offset(miterLimit, arcTolerance) {}
    ClipperLib::ClipperOffset offset;
    bool reversed = false;
};

InflateSeries::InflateSeries(const PathsD& paths, JoinType joinType, EndType endType,
                             double miterLimit, int precision, double arcTolerance)
    : paths_(paths), joinType_(joinType), endType_(endType), miterLimit_(miterLimit),
      arcTolerance_(arcTolerance)
{
    CheckPrecisionRange(precision);
    scale_ = std::pow(10.0, precision);
}

InflateSeries::~InflateSeries() = default;

PathsD InflateSeries::Execute(double delta)
{
    // The same steps as InflatePaths, the input's part done once.
    if (delta == 0.0)
        return paths_;
    if (!checked_) {
        checkCoordinateRange(paths_, scale_);
        scaled_ = ScalePaths64(paths_, scale_);
        checkCoordinateRange(scaled_, 1.0);
        checked_ = true;
    }
    const double scaledDelta = delta * scale_;
    if (scaledDelta == 0.0)
        return ScalePathsD(scaled_, scale_);
    if (!std::isfinite(scaledDelta))
        return {};
    if (joinType_ == JoinType::Bevel && endType_ == EndType::Polygon)
        return ScalePathsD(bevelOffset(scaled_, scaledDelta), scale_);
    const double applied = isOpen(endType_) ? std::abs(scaledDelta) * 0.5 : scaledDelta;
    if (!prepared_) {
        // Kept only once the input is added: a join type the offsetter
        // refuses throws again at the next distance.
        auto prepared = std::make_unique<Prepared>(miterLimit_, arcTolerance_);
        prepared->offset.AddPaths(bridge::toClipper1(scaled_), toClipper1(joinType_),
                                  toClipper1(endType_));
        prepared->reversed = !isOpen(endType_) && inputIsReversed(scaled_);
        prepared_ = std::move(prepared);
    }
    prepared_->offset.ArcTolerance =
        arcTolerance_ > 0.0 ? arcTolerance_
                            : std::log10(2.0 + std::abs(applied)) * kDefaultArcTolerance;
    ClipperLib::Paths solution;
    prepared_->offset.Execute(solution, applied);

    PathsD result;
    result.reserve(solution.size());
    for (const ClipperLib::Path& path : solution) {
        // Sized first and written in place: growing the path a point at a
        // time was a tenth of the conversion.
        PathD& out = result.emplace_back(path.size());
        const size_t n = path.size();
        for (size_t i = 0; i < n; ++i) {
            const ClipperLib::IntPoint& pt = path[prepared_->reversed ? n - 1 - i : i];
            out[i] = PointD(static_cast<double>(pt.X) / scale_, static_cast<double>(pt.Y) / scale_);
        }
    }
    return result;
}

} // namespace Clipper2Lib
