/*
 * Turns an origin, a size and a direction into the twelve edges of a box, using the axes
 * SupportFrame derives. Only the constructor places vertices, so changing the public fields later
 * does not move the drawing.
 */
#include "scene/CuboidSupportGeometry.h"

#include "scene/LineListArrays.h"
#include "scene/SupportFrame.h"

CuboidSupportGeometry::CuboidSupportGeometry(const glm::vec3& newOrigin, const glm::vec3& newSize,
                                             const glm::vec3& newDirection)
    : origin(newOrigin), size(newSize)
{
    const SupportFrame frame(newDirection);
    direction = frame.direction;
    up = frame.up;
    side = frame.side;
    // Width and length are halved but the height is not, as the origin is the centre of the base.
    // Size (4, 2, 3) puts A(1) at origin - 2 * direction + side.
    const float w = size.x / 2.0f;
    const float l = size.y / 2.0f;
    const float h = size.z;
    auto A = [&](float s) { return origin - w * direction + s * l * side; };
    auto B = [&](float s) { return origin + w * direction + s * l * side; };
    auto C = [&](float s) { return B(s) + h * up; };
    auto D = [&](float s) { return A(s) + h * up; };

    // Eight vertices outline the +side face, eight the -side face, and the last eight join the
    // two.
    std::vector<glm::vec3> v = {A(1),  B(1),  B(1),  C(1),  C(1),  D(1),  A(1),  D(1),
                                A(-1), B(-1), B(-1), C(-1), C(-1), D(-1), D(-1), A(-1),
                                A(1),  A(-1), B(1),  B(-1), C(1),  C(-1), D(1),  D(-1)};
    LineListArrays::fill(*this, v, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec2(1.0f, 0.0f));
    generate(false, false);
}

Geometry* CuboidSupportGeometry::clone() const
{
    auto* copy = new CuboidSupportGeometry(*this);
    copy->generate(true, true);
    return copy;
}
