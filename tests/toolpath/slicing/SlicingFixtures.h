#pragma once
// Triangle soups, rings and comparisons shared by the slicing tests.

#include "toolpath/slicing/SlicingTypes.h"

#include "geometry/Polygon.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <vector>

namespace slicingtest {

// The twelve triangles of the box a-b, outward facing.
inline std::vector<glm::vec3> boxSoup(glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                            {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<glm::vec3> soup;
    for (const auto& f : faces)
        for (int i : f)
            soup.push_back(c[i]);
    return soup;
}

// A closed ring through the corners, the first repeated last.
inline std::vector<glm::vec3> ring(std::vector<glm::vec3> corners)
{
    corners.push_back(corners.front());
    return corners;
}

// The axis-parallel square x0..x1, y0..y1 as a closed ring at z, listed
// counter-clockwise or clockwise from (x0, y0).
inline std::vector<glm::vec3> square(float x0, float y0, float x1, float y1, bool ccw = true,
                                     float z = 0.0f)
{
    if (ccw)
        return ring({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
    return ring({{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}});
}

inline struct Contour contour(std::vector<glm::vec3> points)
{
    struct Contour c;
    c.points = std::move(points);
    return c;
}

// The engine's polygon of the points (its constructor is explicit).
inline glm::polygon polygonOf(std::vector<glm::dvec2> points)
{
    return glm::polygon(points);
}

// Signed shoelace area in x and y (positive counter-clockwise).
inline double signedArea(const std::vector<glm::vec3>& p)
{
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        sum += double(p[i].x) * p[i + 1].y - double(p[i + 1].x) * p[i].y;
    if (!p.empty())
        sum += double(p.back().x) * p.front().y - double(p.front().x) * p.back().y;
    return sum * 0.5;
}

// Whether two closed rings (first point repeated last) run through the
// same points in the same direction, whatever point each starts from.
inline bool sameRing(const std::vector<glm::vec3>& actual, const std::vector<glm::vec3>& expected)
{
    if (actual.size() != expected.size() || actual.empty())
        return false;
    if (actual.front() != actual.back() || expected.front() != expected.back())
        return false;
    const std::size_t n = actual.size() - 1;
    for (std::size_t shift = 0; shift < n; ++shift) {
        bool all = true;
        for (std::size_t i = 0; i < n && all; ++i)
            all = actual[(i + shift) % n] == expected[i];
        if (all)
            return true;
    }
    return false;
}

// The ring with its distinct corners only: points on a straight run
// between two corners (where the cut crossed a face diagonal) left out.
inline std::vector<glm::vec3> corners(const std::vector<glm::vec3>& closed)
{
    std::vector<glm::vec3> p(closed.begin(), closed.end() - 1);
    std::vector<glm::vec3> out;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& a = p[(i + n - 1) % n];
        const glm::vec3& b = p[i];
        const glm::vec3& c = p[(i + 1) % n];
        const double cross = double(b.x - a.x) * (c.y - b.y) - double(b.y - a.y) * (c.x - b.x);
        if (cross != 0.0)
            out.push_back(b);
    }
    if (!out.empty())
        out.push_back(out.front());
    return out;
}

} // namespace slicingtest
