/*
 * Builds the prism's nine edges as separate point pairs from an orthogonal frame. The frame
 * supplies unit vectors, so the length of the given direction does not affect the prism's size.
 */
#include "scene/TriSupportGeometry.h"

#include "scene/LineListArrays.h"
#include "scene/SupportFrame.h"

TriSupportGeometry::TriSupportGeometry(const glm::vec3& newOrigin, const glm::vec3& newSize,
                                       const glm::vec3& newDirection)
    : origin(newOrigin), size(newSize)
{
    const SupportFrame frame(newDirection);
    direction = frame.direction;
    up = frame.up;
    side = frame.side;
    const float w = size.x / 2.0f;
    const float l = size.y / 2.0f;
    const float h = size.z;
    // Left base corner, right base corner and apex, with s = 1 or -1 choosing the end. Size (4,
    // 10, 3) puts them 2 either side of the origin, 3 above it, and 5 along the side.
    auto p1 = [&](float s) { return origin - w * direction + s * l * side; };
    auto p2 = [&](float s) { return origin + w * direction + s * l * side; };
    auto p3 = [&](float s) { return origin + h * up + s * l * side; };

    std::vector<glm::vec3> v;
    for (float s : {1.0f, -1.0f})
        v.insert(v.end(), {p1(s), p2(s), p1(s), p3(s), p2(s), p3(s)});
    v.insert(v.end(), {p1(1), p1(-1), p2(1), p2(-1), p3(1), p3(-1)});
    LineListArrays::fill(*this, v, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec2(1.0f, 0.0f));
    generate(false, false);
}

Geometry* TriSupportGeometry::clone() const
{
    auto* copy = new TriSupportGeometry(*this);
    copy->generate(true, true);
    return copy;
}
