#pragma once
// The signed area of a closed ring by the shoelace sum, in double whatever
// the points are held in (positive counter-clockwise); the last point
// joins the first, which is not repeated.

#include <cstddef>
#include <vector>

namespace brenwick::test::shapes {

template <typename Point> double signedRingArea(const std::vector<Point>& ring)
{
    double twice = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Point& a = ring[k];
        const Point& b = ring[(k + 1) % ring.size()];
        twice += static_cast<double>(a.x) * static_cast<double>(b.y) -
                 static_cast<double>(b.x) * static_cast<double>(a.y);
    }
    return twice / 2.0;
}

} // namespace brenwick::test::shapes
