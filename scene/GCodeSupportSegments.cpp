// Building a toolpath move by move, with moves through the holding-tab
// (support) box split at its faces and lifted over it.
#include "scene/GCodeGeometry.h"

#include "geometry/Aabb.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Slab
{
    bool hit = false;
    float tnear = 0.0f;
    float tfar = 0.0f;
};

// The ray origin + t * direction against the box, per axis (an axis the
// ray runs parallel to contributes no limit when the origin lies within
// the slab, and a miss otherwise).
Slab slabTest(const glm::AABB& box, const glm::vec3& origin, const glm::vec3& direction)
{
    Slab s;
    s.tnear = -std::numeric_limits<float>::infinity();
    s.tfar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0f) {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis])
                return s;
            continue;
        }
        const float t1 = (box.min[axis] - origin[axis]) / direction[axis];
        const float t2 = (box.max[axis] - origin[axis]) / direction[axis];
        s.tnear = std::max(s.tnear, std::min(t1, t2));
        s.tfar = std::min(s.tfar, std::max(t1, t2));
    }
    s.hit = s.tfar >= s.tnear && s.tfar >= 0.0f;
    return s;
}

} // namespace

void GCodeGeometry::addMovementSeg(glm::vec3 from, glm::vec3 to, glm::vec3 colour)
{
    const float s = static_cast<float>(safeHeight);
    const glm::vec3 above(from.x, s, from.z);
    const glm::vec3 aboveTarget(to.x, s, to.z);
    std::vector<glm::vec3> points;
    if (from.y != s) {
        points.push_back(from);
        points.push_back(above);
    }
    points.push_back(above);
    points.push_back(aboveTarget);
    if (to.y != s) {
        points.push_back(aboveTarget);
        points.push_back(to);
    }
    addNewSeg(points, colour, false);
}

void GCodeGeometry::addNewSeg(const std::vector<glm::vec3>& points, glm::vec3 colour, bool upload)
{
    std::vector<glm::vec3> moves;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        const std::vector<glm::vec3> part = getValidSeg(points[i], points[i + 1]);
        moves.insert(moves.end(), part.begin(), part.end());
    }
    auto next = static_cast<uint32_t>(indices.data.size());
    for (const glm::vec3& p : moves) {
        position.data.push_back(p);
        normal.data.push_back(glm::vec3(0.0f, 1.0f, 0.0f));
        uv.data.push_back(glm::vec2(0.0f));
        color.data.push_back(colour);
        indices.data.push_back(next++);
    }
    if (upload)
        generate(true, false);
}

std::vector<glm::vec3> GCodeGeometry::getValidSeg(const glm::vec3& a, const glm::vec3& b)
{
    if (!supportEnabled || !intersectWithSupport(a, b))
        return {a, b};
    std::vector<glm::vec3> result;
    auto lifted = [this](const glm::vec4& hit) {
        glm::vec3 p(hit);
        if (hit.w <= 0.0f)
            p.y += supportSize.y;
        return p;
    };
    for (std::size_t k = 1; k < supportHits.size(); ++k) {
        result.push_back(lifted(supportHits[k - 1]));
        result.push_back(lifted(supportHits[k]));
    }
    return result;
}

bool GCodeGeometry::intersectWithSupport(const glm::vec3& a, const glm::vec3& b)
{
    glm::AABB box;
    box.extend(supportCenter - supportSize / 2.0f);
    box.extend(supportCenter + supportSize / 2.0f);
    supportHits.clear();

    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    const glm::vec3 u = d / length;
    const Slab forward = slabTest(box, a, u);
    if (!forward.hit || !(forward.tnear > 0.0f && forward.tnear < length))
        return false;

    const glm::vec3 entry = a + forward.tnear * u;
    supportHits.emplace_back(a, box.contain(a) ? -1.0f : 1.0f);
    supportHits.emplace_back(entry, 1.0f);
    // The exit is where the reversed move enters the box. When the move ends
    // inside the box it has no exit: the end point itself closes the run.
    const Slab backward = slabTest(box, b, -u);
    if (backward.hit && backward.tnear > 0.0f) {
        const glm::vec3 exit = b - backward.tnear * u;
        if (glm::length(exit - entry) > 1e-5f)
            supportHits.emplace_back(exit, 1.0f);
    }
    supportHits.emplace_back(b, box.contain(b) ? -1.0f : 1.0f);
    return true;
}
