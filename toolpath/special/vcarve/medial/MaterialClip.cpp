/*
 * Cuts sampled polylines down to the parts lying inside an odd number of contours. The constructor
 * boxes each contour and edge and sorts the edge boxes into a uniform grid. For each polyline the
 * grid first answers whether a contour edge may be near: if so, Clipper does an exact even-odd
 * intersection, otherwise the polyline cannot cross a boundary and its first point decides for all
 * of it. The grid is never changed after construction.
 */
#include "toolpath/special/vcarve/medial/MaterialClip.h"

#include "geometry/clipper2/Clipper2Engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace segment_voronoi::detail {

using Clipper2Lib::PointD;

// The contours are held by reference and the boxes are computed once from them, so the caller's
// paths must outlive this object and stay unchanged.
MaterialClip::MaterialClip(const Clipper2Lib::PathsD& integerContours, double margin)
    : contours_(integerContours), margin_(margin)
{
    const double inf = std::numeric_limits<double>::infinity();
    extent_ = {inf, inf, -inf, -inf};
    for (const auto& contour : contours_) {
        Box cb{inf, inf, -inf, -inf};
        for (size_t i = 0; i < contour.size(); ++i) {
            cb = {std::min(cb.minX, contour[i].x), std::min(cb.minY, contour[i].y),
                  std::max(cb.maxX, contour[i].x), std::max(cb.maxY, contour[i].y)};
            if (contour.size() < 2)
                continue;
            const PointD& a = contour[i];
            const PointD& b = contour[(i + 1) % contour.size()];
            edgeBoxes_.push_back(
                {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        }
        // Pushed for empty contours as well, to keep the indices in step with contours_. Such a
        // box stays inverted (infinite minimum), so it overlaps nothing.
        contourBoxes_.push_back(cb);
    }
    if (edgeBoxes_.empty())
        return;
    for (const Box& b : edgeBoxes_)
        extent_ = {std::min(extent_.minX, b.minX), std::min(extent_.minY, b.minY),
                   std::max(extent_.maxX, b.maxX), std::max(extent_.maxY, b.maxY)};
    // About one edge per cell on average.
    const double w = extent_.maxX - extent_.minX, h = extent_.maxY - extent_.minY;
    const double count = static_cast<double>(edgeBoxes_.size());
    // The second term caps each axis at 1025 cells, which matters for long thin extents where w *
    // h is close to zero; the last keeps the divisor positive. With 100 edges over 1000 by 400 the
    // cell size is 63.2, giving 16 columns and 7 rows.
    cellSize_ = std::max({std::sqrt(w * h / count), std::max(w, h) / 1024.0, 1.0});
    columns_ = static_cast<long>(w / cellSize_) + 1;
    rows_ = static_cast<long>(h / cellSize_) + 1;
    cells_.resize(static_cast<size_t>(columns_ * rows_));
    for (size_t e = 0; e < edgeBoxes_.size(); ++e) {
        const Box& b = edgeBoxes_[e];
        const long c0 = static_cast<long>((b.minX - extent_.minX) / cellSize_);
        const long c1 = static_cast<long>((b.maxX - extent_.minX) / cellSize_);
        const long r0 = static_cast<long>((b.minY - extent_.minY) / cellSize_);
        const long r1 = static_cast<long>((b.maxY - extent_.minY) / cellSize_);
        // An edge is listed in each cell its box touches, so a query may meet it more than once;
        // that is harmless for a yes or no answer.
        for (long r = r0; r <= r1; ++r)
            for (long c = c0; c <= c1; ++c)
                cells_[static_cast<size_t>(r * columns_ + c)].push_back(static_cast<uint32_t>(e));
    }
}

bool MaterialClip::overlaps(const Box& a, const Box& b) const
{
    const double t = margin_;
    return a.maxX + t >= b.minX && b.maxX + t >= a.minX && a.maxY + t >= b.minY &&
           b.maxY + t >= a.minY;
}

// Errs towards true: a box can overlap an edge's box without the polyline meeting the edge, which
// only costs a clipping run. A false answer has to be certain, because clip() then skips the
// intersection.
bool MaterialClip::nearAnyEdge(const Box& box) const
{
    if (edgeBoxes_.empty())
        return false;
    auto cell = [&](double v, double origin, long count) {
        return std::clamp(static_cast<long>(std::floor((v - origin) / cellSize_)), 0L, count - 1);
    };
    // Outside the grid's extent (widened by the margin) no edge box can overlap.
    if (!overlaps(box, extent_))
        return false;
    // The query range is widened by the same margin as overlaps(), or an edge just across a cell
    // border would be missed. Clamping handles boxes that reach past the grid.
    const long c0 = cell(box.minX - margin_, extent_.minX, columns_);
    const long c1 = cell(box.maxX + margin_, extent_.minX, columns_);
    const long r0 = cell(box.minY - margin_, extent_.minY, rows_);
    const long r1 = cell(box.maxY + margin_, extent_.minY, rows_);
    for (long r = r0; r <= r1; ++r)
        for (long c = c0; c <= c1; ++c)
            for (uint32_t e : cells_[static_cast<size_t>(r * columns_ + c)])
                if (overlaps(box, edgeBoxes_[e]))
                    return true;
    return false;
}

std::vector<std::vector<SamplePoint>>
MaterialClip::clip(const std::vector<SamplePoint>& points) const
{
    std::vector<std::vector<SamplePoint>> pieces;
    if (points.empty())
        return pieces;
    const double inf = std::numeric_limits<double>::infinity();
    Box box{inf, inf, -inf, -inf};
    for (const SamplePoint& p : points)
        box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x),
               std::max(box.maxY, p.y)};

    if (nearAnyEdge(box)) {
        Clipper2Lib::PathD line;
        line.reserve(points.size());
        for (const SamplePoint& p : points)
            line.emplace_back(p.x, p.y);
        // A contour whose box misses the polyline's winds zero round every
        // point of it, so it can be left out of the even-odd count.
        Clipper2Lib::PathsD clips;
        for (size_t c = 0; c < contours_.size(); ++c)
            if (overlaps(box, contourBoxes_[c]))
                clips.push_back(contours_[c]);
        // Clipper works on integers internally; the 3 asks it to keep three decimal places of
        // these already scaled coordinates.
        Clipper2Lib::ClipperD clipper(3);
        clipper.AddOpenSubject({line});
        clipper.AddClip(clips);
        Clipper2Lib::PathsD closed, open;
        if (!clipper.Execute(Clipper2Lib::ClipType::Intersection, Clipper2Lib::FillRule::EvenOdd,
                             closed, open))
            return pieces;
        for (const auto& path : open) {
            std::vector<SamplePoint> piece;
            piece.reserve(path.size());
            for (const PointD& p : path)
                piece.push_back({p.x, p.y});
            pieces.push_back(std::move(piece));
        }
        return pieces;
    }

    const PointD first(points.front().x, points.front().y);
    size_t inside = 0;
    for (size_t c = 0; c < contours_.size(); ++c) {
        const Box& cb = contourBoxes_[c];
        if (first.x < cb.minX || first.x > cb.maxX || first.y < cb.minY || first.y > cb.maxY)
            continue;
        const auto where = Clipper2Lib::PointInPolygon(first, contours_[c]);
        if (where == Clipper2Lib::PointInPolygonResult::IsOn)
            return {points};
        if (where == Clipper2Lib::PointInPolygonResult::IsInside)
            ++inside;
    }
    // Even-odd rule: a point inside an outer contour only counts 1 and is kept, one also inside a
    // hole counts 2 and is dropped.
    if (inside % 2 == 1)
        pieces.push_back(points);
    return pieces;
}

} // namespace segment_voronoi::detail
