// The triangle tab: construction, the solid and single-move tests and the
// wireframe. The whole-path detours are in TriangleDetours.cpp.
#include "toolpath/engine/TriangleSupport.h"

#include "toolpath/engine/TabFootprint.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace {

glm::dvec3 local(const glm::dmat4& toLocal, const glm::dvec3& p)
{
    return glm::dvec3(toLocal * glm::dvec4(p, 1.0));
}

} // namespace

TriangleSupport::TriangleSupport(const glm::vec3& position, const glm::vec3& size,
                                 const glm::vec3& direction)
    : triangle(glm::dvec3(-size.x / 2.0, 0.0, 0.0), glm::dvec3(0.0, size.z, 0.0),
               glm::dvec3(size.x / 2.0, 0.0, 0.0)),
      position(position), size(size), direction(glm::vec3(glm::normalize(glm::dvec3(direction))))
{
    up = glm::vec3(0.0f, 0.0f, 1.0f);
    // The member direction is the normalized one; the parameter of the same name is not. It needs
    // an XY part, since a vertical direction makes the cross product zero and leaves no side to
    // normalize.
    side = glm::normalize(glm::cross(up, this->direction));
    toWorld =
        glm::dmat4(glm::dvec4(glm::dvec3(this->direction), 0.0), glm::dvec4(glm::dvec3(up), 0.0),
                   glm::dvec4(glm::dvec3(side), 0.0), glm::dvec4(glm::dvec3(position), 1.0));
    toLocal = glm::inverse(toWorld);
    const float L = size.x;
    const float T = size.y;
    const float H = size.z;
    const glm::vec3& p = this->position;
    const glm::vec3& d = this->direction;
    // Two opposite corners are not enough for a turned tab. With L = T = 10 and a direction at 45
    // degrees, the first pair spans Y from -7.07 to 7.07 but no width in X; the second pair adds X
    // from -7.07 to 7.07.
    bounds.extend(p - 0.5f * L * d - 0.5f * T * side);
    bounds.extend(p + 0.5f * L * d + 0.5f * T * side + H * up);
    bounds.extend(p - 0.5f * L * d + 0.5f * T * side);
    bounds.extend(p + 0.5f * L * d - 0.5f * T * side + H * up);
}

// a and b must differ in XY; a purely vertical step leaves a zero vector that has no direction.
glm::dvec3 TriangleSupport::getDir(const glm::dvec3& a, const glm::dvec3& b)
{
    return glm::normalize(glm::dvec3(b.x - a.x, b.y - a.y, 0.0));
}

// The world box rejects far points before the matrix product; what remains is a flat test in the
// tab frame's x/y plane, where y is the height.
bool TriangleSupport::inside(const glm::dvec3& point) const
{
    if (!bounds.contain(glm::vec3(point)))
        return false;
    const glm::dvec3 l = local(toLocal, point);
    // The side coordinate is held against the height; the box test above
    // already bounds it by the thickness.
    if (!(static_cast<double>(size.z) > l.z))
        return false;
    return triangle.inside(glm::dvec3(l.x, l.y, 0.0));
}

bool TriangleSupport::isIntersect(const glm::dvec3& from, const glm::dvec3& to,
                                  std::vector<PathVertex>& out) const
{
    const int relation = bounds.intersect(glm::AABB(glm::vec3(from), glm::vec3(to)));
    if (relation == 2)
        return false;
    const glm::dvec3 f = local(toLocal, from);
    const glm::dvec3 t = local(toLocal, to);
    const float halfT = size.y / 2.0f;
    // Both ends must lie strictly within half the thickness, so a move that enters or leaves
    // through the tab's side faces is not taken as a hit.
    if (!(std::abs(f.z) < halfT && std::abs(t.z) < halfT))
        return false;
    const double rel = f.y / static_cast<double>(size.z);
    if (!(rel >= 0.0 && rel < 1.0))
        return false;
    // The half length of the footprint shrinks linearly towards the ridge: L = 10, H = 4 and a
    // height of 1 give rel 0.25 and hw 3.75. The lower clamp keeps hw above zero just under the
    // ridge.
    const double hw = static_cast<double>(size.x) * std::clamp(1.0 - rel, 0.0001, 1.0) * 0.5;
    if (relation == 0) {
        const float h = static_cast<float>(hw);
        if (!(std::abs(f.x) < h && std::abs(t.x) < h))
            return false;
        // With both ends inside the footprint there is no crossing to compute, so the whole move
        // is appended to out.
        out.push_back(TabFootprint::tabVertex(from, PathVertex::kRapid));
        out.push_back(TabFootprint::tabVertex(to, PathVertex::kRapid));
        return true;
    }
    return TabFootprint::crossFootprint(*this, toWorld, from, to, f, t, hw, halfT, out);
}

std::vector<glm::vec3> TriangleSupport::getVertices() const
{
    return {};
}

std::vector<glm::vec3> TriangleSupport::getOutlinePoints() const
{
    const float L = size.x;
    const float T = size.y;
    const glm::vec3& p = position;
    const glm::vec3& d = direction;
    const glm::vec3 a1 = p + 0.5f * (-L * d + T * side);
    const glm::vec3 a2 = p + 0.5f * (L * d + T * side);
    const glm::vec3 r1 = p + 0.5f * (T * side + T * up);
    const glm::vec3 b1 = p + 0.5f * (-L * d - T * side);
    const glm::vec3 b2 = p + 0.5f * (L * d - T * side);
    const glm::vec3 r2 = p + 0.5f * (T * up - T * side);
    // Read in pairs: three edges of the end triangle on the +side face, three on the opposite
    // face, then the three long edges joining them.
    return {a1, a2, a1, r1, a2, r1, b1, b2, b1, r2, b2, r2, a1, b1, a2, b2, r1, r2};
}
