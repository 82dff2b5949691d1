#pragma once
// A triangle as the engines read it back: its first corner p0, the edges
// e1 = p0 - p1 and e2 = p2 - p0, and the (unnormalised) normal e1 x e2.

#include "geometry/bvh/Vector.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace bvh {

template <typename T> struct Triangle
{
    Vector<T, 3> p0{0};
    Vector<T, 3> e1{0};
    Vector<T, 3> e2{0};
    Vector<T, 3> n{0};

    Triangle() = default;
    Triangle(const Vector<T, 3>& a, const Vector<T, 3>& b, const Vector<T, 3>& c)
        : p0(a), e1(a - b), e2(c - a), n(glm::cross(e1, e2)), corner1(b), corner2(c)
    {
    }

    // The corners exactly as given. p0 - e1 is not always p1 in floating
    // point, and a corner shared by two triangles must be the same point in
    // both, or a ray through it could slip between them.
    const Vector<T, 3>& p1() const { return corner1; }
    const Vector<T, 3>& p2() const { return corner2; }
    Vector<T, 3> lower() const { return glm::min(p0, glm::min(corner1, corner2)); }
    Vector<T, 3> upper() const { return glm::max(p0, glm::max(corner1, corner2)); }
    Vector<T, 3> center() const { return (p0 + corner1 + corner2) * (T(1) / T(3)); }

private:
    Vector<T, 3> corner1{0};
    Vector<T, 3> corner2{0};
};

} // namespace bvh
