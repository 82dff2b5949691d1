// Components of face patches, their boxes and inside tests, and fitting an
// internal component onto the outer shell.

#include "toolpath/slicing/shell/ShellComponents.h"

#include "toolpath/slicing/shell/ShellRays.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <limits>
#include <set>

namespace {

// Groups face patches into connected sets by following their neighbour lists, measures each set's
// box, tells which sets lie inside another, and pulls vertices onto other patches along their
// reversed normals. The neighbour lists must be filled before findComponents runs; its result and
// the boxes made from it are then read as parallel lists. Grouping and testing leave the patches
// as they are, while fitOntoOuter and fitPatch move vertices in place. Points closer than this
// tolerance move together.
constexpr float kSamePoint = 0.0001f;

bool validPatch(const std::vector<TriangleData>& patches, int32_t position)
{
    return position >= 0 && std::size_t(position) < patches.size();
}

// Moves every vertex of the listed patches within 0.0001 of `probe` to
// `target`.
void moveNear(std::vector<TriangleData>& patches, const ShellComponents::Component& listed,
              const glm::vec3& probe, const glm::vec3& target)
{
    for (const int32_t position : listed) {
        if (!validPatch(patches, position))
            continue;
        for (glm::vec3& v : patches[std::size_t(position)].vertices)
            if (glm::distance(v, probe) < kSamePoint)
                v = target;
    }
}

} // namespace

namespace ShellComponents {

// Breadth-first walk from each patch not yet reached, so a component starts with its lowest
// position. With 0 and 2 linked, and 1 and 3 linked, the result is {0, 2}, {1, 3}. Links are
// followed one way, so both patches must list each other: if just 2 lists 0, they end up apart.
std::vector<Component> findComponents(const std::vector<TriangleData>& patches)
{
    std::vector<Component> components;
    const std::size_t n = patches.size();
    std::vector<bool> marked(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (marked[i])
            continue;
        Component component;
        std::deque<int32_t> queue{int32_t(i)};
        marked[i] = true;
        while (!queue.empty()) {
            const int32_t p = queue.front();
            queue.pop_front();
            component.push_back(p);
            for (const int32_t q : patches[std::size_t(p)].neighbors) {
                if (q < 0 || std::size_t(q) >= n || marked[std::size_t(q)])
                    continue;
                // Marked when queued, not when taken out; otherwise a patch with two queued
                // neighbours could enter the component twice.
                marked[std::size_t(q)] = true;
                queue.push_back(q);
            }
        }
        components.push_back(std::move(component));
    }
    return components;
}

Box boxOf(const std::vector<TriangleData>& patches, const Component& component)
{
    Box box;
    for (const int32_t position : component) {
        if (!validPatch(patches, position))
            continue;
        for (const glm::vec3& v : patches[std::size_t(position)].vertices) {
            box.min = glm::min(box.min, v);
            box.max = glm::max(box.max, v);
            box.empty = false;
        }
    }
    return box;
}

int outerComponent(const std::vector<Box>& boxes)
{
    int outer = -1;
    // Below any real diagonal, so a component shrunk to one point (diagonal 0) can still win.
    float best = -1.0f;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].empty)
            continue;
        const float diagonal = glm::length(boxes[i].max - boxes[i].min);
        if (diagonal > best) {
            best = diagonal;
            outer = int(i);
        }
    }
    return outer;
}

std::vector<bool> internalFlags(const std::vector<TriangleData>& patches,
                                const std::vector<Component>& components,
                                const std::vector<Box>& boxes)
{
    std::vector<bool> internal(components.size(), false);
    for (std::size_t j = 0; j < components.size(); ++j) {
        if (boxes[j].empty)
            continue;
        const glm::vec3 centre = (boxes[j].min + boxes[j].max) * 0.5f;
        for (std::size_t k = 0; k < components.size(); ++k) {
            if (k == j || boxes[k].empty)
                continue;
            // Equal bounds pass, so two components with the same box can each count as within the
            // other.
            const bool within = glm::all(glm::greaterThanEqual(boxes[j].min, boxes[k].min)) &&
                                glm::all(glm::lessThanEqual(boxes[j].max, boxes[k].max));
            if (!within)
                continue;
            // From inside a closed surface the ray leaves once (1, odd); from outside it enters
            // and leaves (2, even).
            if (ShellRays::countCrossings(centre, glm::vec3(1.0f, 0.0f, 0.0f), patches,
                                          components[k]) %
                    2 ==
                1) {
                internal[j] = true;
                break;
            }
        }
    }
    return internal;
}

void fitOntoOuter(std::vector<TriangleData>& patches, const Component& internal,
                  const Component& outer)
{
    if (outer.empty())
        return;
    for (const int32_t position : internal) {
        if (!validPatch(patches, position))
            continue;
        // Indexed, not iterated: the probe's own patch moves under it.
        const std::size_t vertexCount = patches[std::size_t(position)].vertices.size();
        for (std::size_t m = 0; m < vertexCount; ++m) {
            const TriangleData& patch = patches[std::size_t(position)];
            if (m >= patch.normals.size())
                break;
            const glm::vec3 normal = patch.normals[m];
            const glm::vec3 ray = -1000.0f * normal;
            const float length = glm::length(ray);
            // Written this way round so that a NaN length is skipped too; it also keeps zero out
            // of the division below.
            if (!(length > 0.0f))
                continue;
            // A copy, because moveNear changes the vertex while still comparing others with the
            // probe.
            const glm::vec3 probe = patch.vertices[m];
            // Starts 0.001 units along the ray, clear of surfaces the vertex touches. t counts ray
            // lengths: with a unit normal, a surface 5 units behind gives t = 0.004999, and 0.001
            // + 4.999 lands on it.
            const glm::vec3 offset = 0.001f * ray / length;
            float t = 0.0f;
            if (!ShellRays::nearestHit(probe + offset, ray, patches, outer, 1.0f, t))
                continue;
            // Onto the hit itself: stepping back by the start offset would
            // leave every pulled vertex 0.001 short of the outer shell.
            moveNear(patches, internal, probe, probe + offset + t * ray);
        }
    }
}

// `patch` must be a valid position, as it is used unchecked. The rays keep using the normals from
// the first ComputeNormals, since moveNear changes vertices alone.
void fitPatch(std::vector<TriangleData>& patches, int32_t patch, const Component& targets)
{
    TriangleData& fitted = patches[std::size_t(patch)];
    fitted.ComputeNormals();
    // Each target patch once, in the order first listed.
    Component once;
    std::set<int32_t> seen;
    for (const int32_t position : targets)
        if (validPatch(patches, position) && seen.insert(position).second)
            once.push_back(position);
    if (!once.empty()) {
        for (std::size_t m = 0; m < patches[std::size_t(patch)].vertices.size(); ++m) {
            const TriangleData& current = patches[std::size_t(patch)];
            if (m >= current.normals.size())
                break;
            const glm::vec3 probe = current.vertices[m];
            const glm::vec3 ray = -1000.0f * current.normals[m];
            // A vertex without a normal has no way to go.
            if (!(glm::length(ray) > 0.0f))
                continue;
            float t = 0.0f;
            // No length limit here, unlike fitOntoOuter. With a unit normal the ray is 1000 long
            // and starts 1 unit behind the vertex; t = 0.25 then moves it 1 + 250 = 251 units.
            if (!ShellRays::nearestHit(probe + 0.001f * ray, ray, patches, once,
                                       std::numeric_limits<float>::infinity(), t))
                continue;
            // Onto the hit: ten ray lengths back from it would throw the
            // vertex ten metres past its target.
            moveNear(patches, {patch}, probe, probe + 0.001f * ray + t * ray);
        }
    }
    patches[std::size_t(patch)].ComputeNormals();
}

} // namespace ShellComponents
