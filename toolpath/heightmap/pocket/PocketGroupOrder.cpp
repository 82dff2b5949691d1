/*
 * Rearranges whole groups in place and leaves the meshes inside each group in their order. Both
 * entries give every group one number and leave the sorting to sortByKey. In order() that number
 * is a distance from the first vertex of the group's first mesh, which stands for the whole group,
 * and in byTopDescending() it is the top of the joint world box.
 */
#include "toolpath/heightmap/pocket/PocketGroupOrder.h"

#include "toolpath/heightmap/pocket/PocketFrame.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/engine/ContourParam.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>
#include <optional>

namespace PocketGroupOrder {
namespace {

std::optional<glm::vec3> firstVertex(const std::vector<Mesh*>& group)
{
    if (group.empty() || group.front() == nullptr || group.front()->geometry == nullptr ||
        group.front()->geometry->position.data.empty())
        return std::nullopt;
    return group.front()->geometry->position.data.front();
}

std::optional<glm::vec3> firstVertexInFrame(const std::vector<Mesh*>& group,
                                            const glm::mat4& inverse)
{
    const std::optional<glm::vec3> p = firstVertex(group);
    if (!p)
        return std::nullopt;
    // Read from right to left: the stored vertex goes to world space by its mesh's matrix, then
    // into the active frame.
    return glm::vec3(inverse * group.front()->worldMatrix * glm::vec4(*p, 1.0f));
}

// Sorts by a key; groups without a key go last, `descending` reverses the
// keyed ones only.
template <typename Key>
void sortByKey(std::vector<std::vector<Mesh*>>& groups, Key key, bool descending,
               std::size_t from = 0)
{
    // Descending order negates the keys instead of turning the comparison round, so infinity still
    // sorts last. Keys 2, none and 5 become -2, infinity and -5, giving 5, 2, none.
    const double none = std::numeric_limits<double>::infinity();
    std::vector<std::pair<double, std::vector<Mesh*>>> keyed;
    keyed.reserve(groups.size() - from);
    // Groups before from stay where they are, and from must not exceed the group count. Each key
    // is taken before its group is moved out.
    for (std::size_t i = from; i < groups.size(); ++i) {
        const std::optional<double> k = key(groups[i]);
        keyed.emplace_back(k ? (descending ? -*k : *k) : none, std::move(groups[i]));
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        groups[from + i] = std::move(keyed[i].second);
}

} // namespace

void order(std::vector<std::vector<Mesh*>>& groups, const ContourParam& param, Scene* scene)
{
    const glm::mat4 inverse = PocketFrame::worldToFrame(scene);
    switch (param.pathOrder) {
    case 0: {
        const glm::dvec2 start(param.startX, param.startY);
        sortByKey(
            groups,
            [&](const std::vector<Mesh*>& g) -> std::optional<double> {
                const auto p = firstVertexInFrame(g, inverse);
                if (!p)
                    return std::nullopt;
                // Only x and y count towards the start point, so a group's height has no effect on
                // which comes first.
                return glm::length(glm::dvec2(p->x, p->y) - start);
            },
            false);
        // A nearest-next chain through the groups' first points as stored.
        for (std::size_t j = 0; j + 2 < groups.size(); ++j) {
            // Group j is settled, and sorting the rest by distance from it brings its nearest
            // neighbour to j + 1. With first points at x = 1, -2 and 3 and the start at 0, the
            // first sort gives 1, -2, 3 and the chain turns that into 1, 3, -2. Stopping at a
            // group without a vertex loses nothing, because such groups sort last and those after
            // it have none either.
            const std::optional<glm::vec3> from = firstVertex(groups[j]);
            if (!from)
                break;
            sortByKey(
                groups,
                [&](const std::vector<Mesh*>& g) -> std::optional<double> {
                    const auto p = firstVertex(g);
                    if (!p)
                        return std::nullopt;
                    return double(glm::length(*p - *from));
                },
                false, j + 1);
        }
        break;
    }
    case 2:
    case 3: {
        // The centre is brought into the active frame to match the vertices it is compared with.
        // This distance includes z, unlike the one to the start point.
        const glm::vec3 centre =
            scene != nullptr
                ? glm::vec3(inverse * glm::vec4(scene->getSelectedBox().getCenter(), 1.0f))
                : glm::vec3(0.0f);
        sortByKey(
            groups,
            [&](const std::vector<Mesh*>& g) -> std::optional<double> {
                const auto p = firstVertexInFrame(g, inverse);
                if (!p)
                    return std::nullopt;
                return double(glm::length(*p - centre));
            },
            param.pathOrder == 3);
        break;
    }
    // Value 1 and any unlisted value leave the groups as they came.
    default:
        break;
    }
}

// Null meshes are skipped, and a group whose joint box stays empty goes last. Groups topping out
// at 3 and 8 come out as 8, 3.
void byTopDescending(std::vector<std::vector<Mesh*>>& groups)
{
    sortByKey(
        groups,
        [](const std::vector<Mesh*>& g) -> std::optional<double> {
            glm::AABB box;
            for (Mesh* m : g)
                if (m != nullptr)
                    box.extend(m->getWorldBounds());
            if (box.isEmpty())
                return std::nullopt;
            return double(box.max.z);
        },
        true);
}

} // namespace PocketGroupOrder
