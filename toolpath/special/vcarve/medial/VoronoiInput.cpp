/*
 * Turns contours into integer segment sites for the Voronoi builder. Coordinates are scaled and
 * rounded, near-duplicate points are dropped, the remaining edges become segments with a contour
 * index and arc ids, and segments are cut where they cross. The range check has to pass before
 * splitCrossings, which casts coordinates to int32_t. Two unit systems run side by side: arcs are
 * detected on the unscaled points with unscaled options, while points are merged in integer units
 * with the scaled tolerance.
 */
#include "toolpath/special/vcarve/medial/VoronoiInput.h"

#include "toolpath/special/vcarve/medial/ContourArcs.h"

#include <boost/polygon/polygon.hpp>
#include <boost/polygon/segment_utils.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

namespace segment_voronoi::detail {

const char* const kOverflowMessage =
    "Segment Voronoi coordinates must fit in signed 32-bit integers";

void checkOptions(const Options& o)
{
    // The comparison sits inside the negation so that NaN, which fails it, is rejected too.
    if (!(o.line_step > 0 && std::isfinite(o.line_step)))
        throw std::invalid_argument("line_step must be finite and positive");
    if (!(o.integer_scale > 0 && std::isfinite(o.integer_scale)))
        throw std::invalid_argument("integer_scale must be finite and positive");
    if (o.coverage_radius_tolerance < 0)
        throw std::invalid_argument("coverage_radius_tolerance must not be negative");
    if (!(std::isfinite(o.collinear_angle_degrees) && o.collinear_angle_degrees >= 0 &&
          o.collinear_angle_degrees <= 90))
        throw std::invalid_argument("collinear_angle_degrees must be finite and in [0, 90]");
    if (o.fit_arcs && !(o.arc_fitting_length > 0 && std::isfinite(o.arc_fitting_length) &&
                        o.arc_fitting_tolerance >= 0 && std::isfinite(o.arc_fitting_tolerance) &&
                        o.arc_turn_angle_degrees > 0 && o.arc_turn_angle_degrees < 90 &&
                        std::isfinite(o.arc_turn_angle_degrees)))
        throw std::invalid_argument("Invalid arc fitting length, tolerance or turn angle");
}

Options scaledOptions(const Options& options)
{
    Options s = options;
    // Only lengths take the scale; an angle is the same in both units. With integer_scale 1000 a
    // line_step of 0.5 becomes 500.
    s.line_step *= options.integer_scale;
    s.point_tolerance *= options.integer_scale;
    s.arc_fitting_length *= options.integer_scale;
    s.arc_fitting_tolerance *= options.integer_scale;
    return s;
}

Clipper2Lib::PathsD integerContours(const Clipper2Lib::PathsD& contours, double scale)
{
    Clipper2Lib::PathsD out;
    out.reserve(contours.size());
    for (const auto& contour : contours) {
        Clipper2Lib::PathD path;
        path.reserve(contour.size());
        for (const auto& p : contour) {
            // At scale 100, -0.125 becomes -12.5 and then -13. One point comes out for each point
            // that goes in, because buildInputSegments pairs the two lists by index. Finite values
            // beyond 32 bits pass here and are left to checkSegmentRange.
            const double x = std::round(p.x * scale), y = std::round(p.y * scale);
            // A coordinate that is not a number lies in no integer range.
            if (!std::isfinite(x) || !std::isfinite(y))
                throw std::overflow_error(kOverflowMessage);
            path.emplace_back(x, y);
        }
        out.push_back(std::move(path));
    }
    return out;
}

std::vector<InputSegment> buildInputSegments(const Clipper2Lib::PathsD& contours,
                                             const Clipper2Lib::PathsD& integer,
                                             const Options& unscaled, const Options& scaled)
{
    std::vector<InputSegment> segments;
    const double t = scaled.point_tolerance;
    int counter = 0;
    for (size_t c = 0; c < integer.size(); ++c) {
        Clipper2Lib::PathD accepted, source;
        for (size_t i = 0; i < integer[c].size(); ++i) {
            const auto& p = integer[c][i];
            // The distance is taken from the last kept point, not from the direct predecessor:
            // with t = 2, points at x = 0, 1, 2, 3 leave 0 and 3. source collects the unscaled
            // twin of each kept point, so both lists stay aligned.
            if (accepted.empty() ||
                std::hypot(p.x - accepted.back().x, p.y - accepted.back().y) > t) {
                accepted.push_back(p);
                source.push_back(contours[c][i]);
            }
        }
        // The contour is closed, so a last point that repeats the first would otherwise add a tiny
        // closing edge.
        if (accepted.size() > 1 && std::hypot(accepted.front().x - accepted.back().x,
                                              accepted.front().y - accepted.back().y) <= t) {
            accepted.pop_back();
            source.pop_back();
        }
        const double area = Clipper2Lib::Area(accepted);
        // Collapsed contours give no segments, but c still counts them, so the stored contour
        // number remains an index into the caller's list.
        if (accepted.size() < 3 || area == 0.0 || std::isnan(area))
            continue;
        std::vector<int> ids;
        findArcRuns(source, unscaled, ids, counter);
        const size_t n = accepted.size();
        // Arc id of a vertex from its two edges: an arc wins over a straight edge, so (-1, 4)
        // gives 4, while two different arcs such as (3, 4) give -1.
        auto vertexId = [](int a, int b) {
            if (a < 0)
                return b < 0 ? -1 : b;
            if (b < 0 || a == b)
                return a;
            return -1;
        };
        for (size_t i = 0; i < n; ++i) {
            const auto& a = accepted[i];
            const auto& b = accepted[(i + 1) % n];
            if (a == b)
                continue;
            InputSegment s;
            s.x0 = a.x;
            s.y0 = a.y;
            s.x1 = b.x;
            s.y1 = b.y;
            s.contour = static_cast<int>(c);
            s.arcId = ids[i];
            s.startArcId = vertexId(ids[(i + n - 1) % n], ids[i]);
            s.endArcId = vertexId(ids[i], ids[(i + 1) % n]);
            segments.push_back(s);
        }
    }
    return segments;
}

void checkSegmentRange(const std::vector<InputSegment>& segments)
{
    // NaN fails these comparisons as well. For values out of range, the int32_t casts in
    // splitCrossings would be undefined behaviour.
    auto fits = [](double v) { return v >= -2147483648.0 && v <= 2147483647.0; };
    for (const InputSegment& s : segments)
        if (!fits(s.x0) || !fits(s.y0) || !fits(s.x1) || !fits(s.y1))
            throw std::overflow_error(kOverflowMessage);
}

std::vector<InputSegment> splitCrossings(std::vector<InputSegment> segments)
{
    using Pt = boost::polygon::point_data<int32_t>;
    using Seg = boost::polygon::segment_data<int32_t>;
    std::vector<Seg> sites;
    sites.reserve(segments.size());
    for (const InputSegment& s : segments)
        sites.emplace_back(Pt(static_cast<int32_t>(s.x0), static_cast<int32_t>(s.y0)),
                           Pt(static_cast<int32_t>(s.x1), static_cast<int32_t>(s.y1)));
    std::vector<std::pair<std::size_t, Seg>> pieces;
    boost::polygon::intersect_segments(pieces, sites.begin(), sites.end());

    std::vector<std::vector<Seg>> bySource(segments.size());
    for (const auto& piece : pieces)
        bySource[piece.first].push_back(piece.second);
    bool split = false;
    // Nothing was cut if each source has exactly one piece with its own two end points, in either
    // direction.
    for (size_t i = 0; i < segments.size() && !split; ++i) {
        const auto& own = sites[i];
        const auto& got = bySource[i];
        split = got.size() != 1 || !((got[0].low() == own.low() && got[0].high() == own.high()) ||
                                     (got[0].low() == own.high() && got[0].high() == own.low()));
    }
    if (!split)
        return segments;

    auto pointLess = [](const Pt& a, const Pt& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    };
    std::vector<InputSegment> out;
    std::set<std::array<int32_t, 4>> emitted;
    for (size_t i = 0; i < segments.size(); ++i) {
        const InputSegment& src = segments[i];
        const double dx = src.x1 - src.x0, dy = src.y1 - src.y0;
        // Dot product with the source's direction, growing from its start to its end. For a source
        // from (10, 0) to (0, 0) cut at x = 4 the values are 0, 60 and 100, so the pieces run 10
        // to 4, then 4 to 0.
        auto along = [&](const Pt& p) { return (p.x() - src.x0) * dx + (p.y() - src.y0) * dy; };
        std::vector<std::pair<Pt, Pt>> parts;
        for (const Seg& s : bySource[i]) {
            if (s.low() == s.high())
                continue;
            // Pieces come low to high; each is turned to run as its source.
            if (along(s.low()) <= along(s.high()))
                parts.emplace_back(s.low(), s.high());
            else
                parts.emplace_back(s.high(), s.low());
        }
        std::sort(parts.begin(), parts.end(),
                  [&](const auto& a, const auto& b) { return along(a.first) < along(b.first); });
        for (const auto& part : parts) {
            // Overlapping sources give the same piece twice; the builder takes it once.
            const auto lo = std::min(part.first, part.second, pointLess);
            const auto hi = std::max(part.first, part.second, pointLess);
            // The key orders the end points, so opposite directions match. The set spans all
            // sources, and the earliest one passes on its contour and arc ids.
            if (!emitted.insert({lo.x(), lo.y(), hi.x(), hi.y()}).second)
                continue;
            InputSegment piece = src;
            piece.x0 = part.first.x();
            piece.y0 = part.first.y();
            piece.x1 = part.second.x();
            piece.y1 = part.second.y();
            // A split point inside the source edge lies on the edge's own arc.
            if (piece.x0 != src.x0 || piece.y0 != src.y0)
                piece.startArcId = src.arcId;
            if (piece.x1 != src.x1 || piece.y1 != src.y1)
                piece.endArcId = src.arcId;
            out.push_back(piece);
        }
    }
    return out;
}

} // namespace segment_voronoi::detail
