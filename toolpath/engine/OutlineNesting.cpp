// Nesting of closed line-mesh outlines: each outline's direct container, and
// the groups of an outer boundary with its holes that the offset engine takes.

#include "toolpath/engine/PathGenerator.h"

#include "scene/Mesh.h"
#include "toolpath/engine/OutlineContainment.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

// The pairs (i < j, in the order of a plain double loop) of outlines whose
// boxes meet: only those can hold or cross each other, as the containment
// test itself decides from the boxes first. A sweep over the boxes sorted by
// their left edge finds them without trying every pair.
std::vector<std::pair<std::size_t, std::size_t>>
pairsWithMeetingBoxes(const std::vector<Mesh*>& outlines, bool world)
{
    struct Span
    {
        float left, right;
        std::size_t index;
        glm::AABB box;
    };
    std::vector<Span> spans;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        if (!MeshContours::isOutlineMesh(outlines[i]))
            continue;
        const glm::AABB box =
            world ? outlines[i]->getWorldBounds() : outlines[i]->getLocalBounding();
        if (!box.isEmpty())
            spans.push_back({box.min.x, box.max.x, i, box});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.left < b.left || (a.left == b.left && a.index < b.index);
    });
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t a = 0; a < spans.size(); ++a)
        for (std::size_t b = a + 1; b < spans.size() && spans[b].left <= spans[a].right; ++b) {
            const glm::AABB& first = spans[a].box;
            const glm::AABB& second = spans[b].box;
            // Apart in y: the box test's own answer, without the call, for
            // the many spans of one column of a layout.
            if (first.min.y > second.max.y || second.min.y > first.max.y)
                continue;
            if (first.intersect(second) != 2)
                pairs.emplace_back(std::min(spans[a].index, spans[b].index),
                                   std::max(spans[a].index, spans[b].index));
        }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

} // namespace

std::vector<int> PathGenerator::computeInsideOrNot(const std::vector<Mesh*>& outlines, bool world)
{
    for (Mesh* mesh : outlines)
        if (mesh)
            mesh->updateBoundingBox();
    std::vector<int> parent(outlines.size(), -1);
    std::vector<float> best(outlines.size(), 0.0f);
    const std::vector<std::pair<std::size_t, std::size_t>> pairs =
        pairsWithMeetingBoxes(outlines, world);
    // Each outline is measured once, not once for every pair it is in: the
    // test is contain2D's.
    std::vector<MeshContours::PreparedOutline> prepared(outlines.size());
    std::vector<bool> measured(outlines.size(), false);
    const auto outline = [&](std::size_t i) -> const MeshContours::PreparedOutline& {
        if (!measured[i]) {
            prepared[i] = MeshContours::prepareOutline(outlines[i], world);
            measured[i] = true;
        }
        return prepared[i];
    };
    for (const auto& [i, j] : pairs) {
        const auto [relation, score] = MeshContours::outlineContainment(outline(i), outline(j));
        if (relation == -1)
            return {};
        // The tightest container (the highest area ratio) is the direct one.
        if (relation == 1 && score > best[j]) {
            parent[j] = static_cast<int>(i);
            best[j] = score;
        } else if (relation == 2 && score > best[i]) {
            parent[i] = static_cast<int>(j);
            best[i] = score;
        }
    }
    return parent;
}

std::vector<std::vector<Mesh*>>
PathGenerator::groupMeshesForOffsetNew(const std::vector<Mesh*>& outlines,
                                       const std::vector<Mesh*>& members)
{
    if (members.size() != outlines.size())
        throw std::invalid_argument("Outline grouping needs one member for every outline.");
    const std::vector<int> parent = computeInsideOrNot(outlines, true);
    if (parent.empty())
        return {};
    const std::size_t n = outlines.size();
    std::vector<std::vector<std::size_t>> children(n);
    for (std::size_t i = 0; i < n; ++i)
        if (parent[i] != -1)
            children[parent[i]].push_back(i);
    auto ancestors = [&](int i) {
        int count = 0;
        for (int up = parent[i]; up != -1; up = parent[up])
            ++count;
        return count;
    };

    std::vector<bool> used(n, false);
    std::vector<std::vector<Mesh*>> groups;
    for (std::size_t i = 0; i < n; ++i) {
        if (used[i])
            continue;
        used[i] = true;
        const bool leaf = children[i].empty();
        if (parent[i] == -1 || ancestors(parent[i]) % 2 == 1) {
            // An outer boundary: alone now, or later with its first hole.
            if (leaf)
                groups.push_back({members[i]});
            continue;
        }
        // A hole: its container with all the container's holes.
        const int outer = parent[i];
        std::vector<Mesh*> group{members[outer]};
        for (std::size_t hole : children[outer]) {
            group.push_back(members[hole]);
            used[hole] = true;
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<Mesh*> PathGenerator::meshesClipping(const std::vector<Mesh*>& first,
                                                 const std::vector<Mesh*>& second)
{
    if (first.empty() || second.empty())
        return {};
    for (const std::vector<Mesh*>* list : {&first, &second})
        for (Mesh* mesh : *list)
            if (mesh)
                mesh->updateBoundingBox();
    // What the clipping is to return is not settled: the meshes of the second
    // list are marked in random colours, and nothing is clipped yet.
    std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (Mesh* mesh : second)
        if (mesh) {
            const glm::vec3 colour(unit(random), unit(random), unit(random));
            mesh->setColor(colour, true);
        }
    return {};
}
