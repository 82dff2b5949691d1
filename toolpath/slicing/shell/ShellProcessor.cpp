// The outer-shell extraction: thin members over ShellComponents and
// ShellRays.

#include "toolpath/slicing/shell/ShellProcessor.h"

#include "toolpath/slicing/shell/ShellComponents.h"
#include "toolpath/slicing/shell/ShellRays.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Skew directions that no axis-aligned face lies along, so a point on an
// edge or in a face's plane rarely misleads more than one vote.
const std::array<glm::vec3, 5>& robustDirections()
{
    static const std::array<glm::vec3, 5> directions = {
        glm::vec3(1.0f, 0.432f, 0.123f), glm::vec3(-0.231f, -1.0f, 0.543f),
        glm::vec3(0.111f, 0.222f, -1.0f), glm::vec3(0.577f, -0.577f, 0.577f),
        glm::vec3(-0.577f, 0.577f, -0.577f)};
    return directions;
}

} // namespace

// Boxes and inside flags are settled before any vertex moves, so every component is judged on its
// shape as handed in. Each patch belongs to one component, so the result holds as many patches as
// the input, though reordered: the copied `neighbors` still name positions in `patches`, not in
// the result.
std::vector<TriangleData> ShellProcessor::ExtractOuterShell(std::vector<TriangleData>& patches)
{
    std::vector<TriangleData> result;
    if (patches.empty())
        return result;
    const std::vector<Component> components = FindComponents(patches);
    std::vector<ShellComponents::Box> boxes;
    boxes.reserve(components.size());
    for (const Component& component : components)
        boxes.push_back(ShellComponents::boxOf(patches, component));
    const int outer = ShellComponents::outerComponent(boxes);
    const std::vector<bool> internal = ShellComponents::internalFlags(patches, components, boxes);

    result.reserve(patches.size());
    for (std::size_t g = 0; g < components.size(); ++g) {
        // The outer shell is never fitted onto itself (possible when another
        // component has the very same box).
        if (internal[g] && outer >= 0 && int(g) != outer)
            ShellComponents::fitOntoOuter(patches, components[g], components[std::size_t(outer)]);
        // Copied after the fit, so the result carries the moved vertices.
        for (const int32_t position : components[g])
            result.push_back(patches[std::size_t(position)]);
    }
    return result;
}

std::vector<ShellProcessor::Component>
ShellProcessor::FindComponents(const std::vector<TriangleData>& patches)
{
    return ShellComponents::findComponents(patches);
}

bool ShellProcessor::IsInside(const glm::vec3& point, const std::vector<TriangleData>& patches,
                              const Component& component)
{
    if (component.empty())
        return false;
    return ShellRays::countCrossings(point, glm::vec3(1.0f, 0.0f, 0.0f), patches, component) % 2 ==
           1;
}

bool ShellProcessor::IsInsideRobust(const glm::vec3& point,
                                    const std::vector<TriangleData>& patches,
                                    const Component& component)
{
    if (component.empty())
        return false;
    int votes = 0;
    for (const glm::vec3& direction : robustDirections())
        if (ShellRays::countCrossings(point, direction, patches, component) % 2 == 1)
            ++votes;
    // Five votes cannot tie: 3 gives 6 > 5 and passes, 2 gives 4 and fails.
    return votes * 2 > int(robustDirections().size());
}

// Solves origin + t * direction = v0 + u * e1 + v * e2. For origin (0.25, 0.25, 1), direction (0,
// 0, -2) and triangle (0, 0, 0), (1, 0, 0), (0, 1, 0), det is 2, u and v are 0.25 and t is 0.5: t
// counts lengths of `direction`, which need not be unit.
bool ShellProcessor::RayTriangleIntersect(const glm::vec3& origin, const glm::vec3& direction,
                                          const glm::vec3& v0, const glm::vec3& v1,
                                          const glm::vec3& v2, float& t)
{
    const glm::vec3 e1 = v1 - v0;
    const glm::vec3 e2 = v2 - v0;
    const glm::vec3 p = glm::cross(direction, e2);
    const float det = glm::dot(e1, p);
    // Near zero the ray runs along the plane or the triangle has next to no area, and the division
    // below would blow up. The absolute value lets triangles of either winding be hit.
    if (std::fabs(double(det)) < 1e-7)
        return false;
    const float inv = 1.0f / det;
    const glm::vec3 s = origin - v0;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    // Set for a hit behind the origin as well, so read `t` together with the return value.
    t = glm::dot(e2, q) * inv;
    return t > 0.0f;
}

void ShellProcessor::FitInternalComponents(std::vector<TriangleData>& patches,
                                           const std::vector<Component>& components, int32_t c)
{
    // The sign is tested first, as a negative `c` would turn into a huge size_t. `c` serves both
    // as patch position and as component index, hence the two bounds.
    if (c < 0 || std::size_t(c) >= patches.size() || std::size_t(c) >= components.size())
        return;
    ShellComponents::fitPatch(patches, c, components[std::size_t(c)]);
}
