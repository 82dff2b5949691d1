/*
 * Small stateless helpers; the transform refresh is the one that changes the scene.
 */
#include "pcb/services/outline/PCBOutlineGeometry.h"

#include "scene/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace PCBOutlineGeometry {

void syncTransformChain(Mesh* mesh)
{
    std::vector<Mesh*> chain;
    for (Mesh* node = mesh; node; node = node->parent)
        chain.push_back(node);
    // The chain was gathered upwards from the mesh, so it is run in reverse.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->syncTransform();
}

double distanceSquared(const glm::dvec2& a, const glm::dvec2& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double pointSegmentDistance(const glm::dvec2& point, const glm::dvec2& start, const glm::dvec2& end)
{
    const glm::dvec2 d = end - start;
    const double lengthSquared = d.x * d.x + d.y * d.y;
    if (lengthSquared <= 1e-18)
        return glm::length(point - start);
    // Clamping keeps the foot on the segment: for (5,4) against (0,0) to (2,0), 10 / 4 = 2.5
    // becomes 1, and the distance to (2,0) is 5.
    const double t = std::clamp(glm::dot(point - start, d) / lengthSquared, 0.0, 1.0);
    return glm::length(point - (start + t * d));
}

} // namespace PCBOutlineGeometry
