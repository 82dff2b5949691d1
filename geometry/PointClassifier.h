#pragma once
// Classifies many points against one closed polygon with the very results
// of Clipper2Lib::PointInPolygon, but tests each point only against the
// edges whose height range holds it: the edges sit in buckets by height.

#include "geometry/clipper2/Clipper2Core.h"

#include <cstddef>
#include <vector>

namespace Utility::contour {

class PointClassifier
{
public:
    explicit PointClassifier(const Clipper2Lib::PathD& polygon);

    Clipper2Lib::PointInPolygonResult classify(const Clipper2Lib::PointD& point) const;

private:
    // Rises with y (a product by a positive number, rounded, rises with its
    // factor), so a point's bucket lies within every bucket range of an
    // edge whose heights hold it: the buckets need not be exact slices.
    // The floor clamped to the buckets; truncation is the floor from 0 up.
    std::size_t bucketOf(double y) const
    {
        const double at = (y - m_lowY) * m_bucketsPerUnit;
        const std::size_t last = m_firstEdge.size() - 2;
        if (!(at > 0.0))
            return 0;
        if (at >= static_cast<double>(last))
            return last;
        return static_cast<std::size_t>(at);
    }

    const Clipper2Lib::PathD& m_polygon;
    bool m_plain = false; // fewer than 3 points or a coordinate no number
    double m_lowY = 0.0;
    double m_highY = 0.0;
    double m_bucketsPerUnit = 1.0;
    std::vector<std::size_t> m_firstEdge; // per bucket, into m_edges; one more at the end
    std::vector<std::size_t> m_edges;     // edge i runs from point i - 1 (or the last) to i
};

} // namespace Utility::contour
