/*
 * Computes four corners and lists them as point pairs, one pair per line, so corners recur. For
 * (5, 5) with half-size 2 the corners run from (3, 3) to (7, 7).
 */
#include "scene/TriangleGeometry.h"

#include "scene/LineListArrays.h"

TriangleGeometry::TriangleGeometry(float x, float y, float halfSize)
{
    const float s = halfSize;
    const glm::vec3 bl(x - s, y - s, 0.0f);
    const glm::vec3 tl(x - s, y + s, 0.0f);
    const glm::vec3 tr(x + s, y + s, 0.0f);
    const glm::vec3 br(x + s, y - s, 0.0f);
    LineListArrays::fill(*this, {bl, tl, tl, tr, tr, br, br, bl, bl, tr, tl, br},
                         glm::vec3(1.0f, 0.0f, 0.0f), glm::vec2(1.0f, 0.0f));
    generate(false, false);
}

Geometry* TriangleGeometry::clone() const
{
    auto* copy = new TriangleGeometry(*this);
    copy->generate(true, true);
    return copy;
}
