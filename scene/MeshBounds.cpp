/*
 * Measures the world-space box of a mesh subtree and keeps it until it is marked dirty.
 * markBoundsDirty drops the cached boxes of a node, its subtree and its ancestors; the next
 * getWorldBounds sees the flag, walks the tree through updateBoundingBox and stores the result. A
 * second cache, stockBounds, is filled separately from the nodes with stockBoundaryEffect set. A
 * bounding mesh, where there is one, is refitted at each measurement.
 */
#include "scene/Mesh.h"

#include "scene/MeshHelper.h"

#include "render/core/DrawnEdits.h"
#include "render/core/Geometry.h"

#include <omp.h>

#include <vector>

namespace {

constexpr std::size_t kParallelIndexCount = 100000;
constexpr std::size_t kParallelPositionCount = 50000;

// Extends `box` by matrix x point for every index i in [0, count) that
// `accept` lets through, in parallel above `threshold` with one box per
// thread merged in thread order (the result equals the serial one).
template <typename Point, typename Accept>
void extendTransformed(glm::AABB& box, const glm::mat4& matrix, std::size_t count,
                       std::size_t threshold, Point point, Accept accept)
{
    if (count > threshold && !omp_in_parallel()) {
        const int threads = omp_get_max_threads();
        // The team never has more than `threads` members, so omp_get_thread_num() always finds its
        // own box here and no locking is needed.
        std::vector<glm::AABB> partial(static_cast<std::size_t>(threads));
        const auto n = static_cast<long long>(count);
#pragma omp parallel for schedule(static) num_threads(threads)
        for (long long i = 0; i < n; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (accept(index))
                partial[static_cast<std::size_t>(omp_get_thread_num())].extend(
                    glm::vec3(matrix * glm::vec4(point(index), 1.0f)));
        }
        for (const glm::AABB& part : partial)
            box.extend(part);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (accept(i))
            box.extend(glm::vec3(matrix * glm::vec4(point(i), 1.0f)));
}

// Normally all positions count, whether an index uses them or not. With a face picked on a STEP
// model, only vertices carrying that face id do: for pickedFace 3, a vertex with id 5 is passed
// over.
void extendByNode(glm::AABB& box, const Mesh& node)
{
    const Geometry& g = *node.geometry;
    const auto& positions = g.position.data;
    if (node.kind == MeshType::StepModel && node.pickedFace != -1 && !g.face_id.data.empty()) {
        const auto& indices = g.indices.data;
        const auto& faces = g.face_id.data;
        const int wanted = node.pickedFace;
        extendTransformed(
            box, node.worldMatrix, indices.size(), kParallelIndexCount,
            [&](std::size_t i) { return positions[indices[i]]; },
            [&](std::size_t i) {
                // `accept` runs before `point`, so this range check also guards the
                // positions[indices[i]] read above.
                const uint32_t v = indices[i];
                return v < faces.size() && v < positions.size() &&
                       static_cast<int>(faces[v]) == wanted;
            });
        return;
    }
    extendTransformed(
        box, node.worldMatrix, positions.size(), kParallelPositionCount,
        [&](std::size_t i) { return positions[i]; }, [](std::size_t) { return true; });
}

} // namespace

void Mesh::markBoundsDirty()
{
    drawn_edits::edited();
    worldBoundsDirty = true;
    stockBounds.reset();
    for (Mesh* child : children)
        if (child)
            child->markBoundsDirty();
    // Ancestors are marked too because their boxes enclose this subtree; siblings keep their
    // caches.
    for (Mesh* up = parent; up; up = up->parent) {
        up->worldBoundsDirty = true;
        up->stockBounds.reset();
    }
}

void Mesh::updateBoundingBox()
{
    glm::AABB box;
    const bool skipTabs = kind != MeshType::TabMarker;
    // Parents first, so that every node is measured where its parent is
    // now, not where it was when it last synchronised: a box over fresh
    // and stale matrices mixes two frames.
    traverse([&](Mesh* node) {
        // Runs before the early returns, since a group without geometry can still have children
        // that build on its matrix.
        node->syncTransform();
        if (!node->geometry)
            return;
        if (skipTabs && node->kind == MeshType::TabMarker)
            return;
        extendByNode(box, *node);
    });
    worldBounds = box;
    worldBoundsDirty = false;
    // Records which face the box was measured for, so getWorldBounds notices a changed pick even
    // when nobody called markBoundsDirty.
    boundsFaceStamp = pickedFace;
    if (boundingMesh)
        MeshHelper::updateMeshCubePt(boundingMesh, box.min, box.max);
}

glm::AABB Mesh::getWorldBounds()
{
    if (kind == MeshType::StepModel && boundsFaceStamp != pickedFace)
        worldBoundsDirty = true;
    // An empty box never counts as cached, so a subtree with nothing to measure is walked again on
    // each call.
    if (worldBoundsDirty || worldBounds.isEmpty())
        updateBoundingBox();
    return worldBounds;
}

glm::AABB Mesh::getStockClassificationBounds()
{
    if (!stockBounds.exists() || stockBounds->isEmpty()) {
        glm::AABB box;
        traverse([&](Mesh* node) {
            if (!node->stockBoundaryEffect || !node->geometry)
                return;
            node->syncTransform();
            // Uses the corners of the local box, not the vertices, which is quick but can give a
            // larger box: a circle of radius 1 turned by 45 degrees in its plane reaches about
            // 1.414 here instead of 1.
            for (const glm::vec3& corner : node->geometry->bounds.getCorners(glm::vec3(0.0f)))
                box.extend(glm::vec3(node->worldMatrix * glm::vec4(corner, 1.0f)));
        });
        stockBounds = box;
    }
    return *stockBounds;
}

void Mesh::setStockBoundaryEffect(bool on)
{
    traverse([on](Mesh* node) {
        const bool takesPart = node->kind == MeshType::Model || node->kind == MeshType::StepModel ||
                               node->kind == MeshType::StepEdges;
        node->stockBoundaryEffect = takesPart && on;
        node->stockBounds.reset();
    });
}

void Mesh::addBoundingMesh(bool show)
{
    if (!geometry)
        return;
    const glm::vec3 offset = getPosWorld();
    Mesh* box = MeshHelper::createBoundingBoxCube(
        geometry->bounds.min + offset, geometry->bounds.max + offset, glm::vec3(0.5f, 0.5f, 0.5f));
    box->name = name + "_boundingbox";
    box->pickable = false;
    // The box has no parent because its corners already include the world position.
    box->parent = nullptr;
    box->markBoundsDirty();
    box->visible = show;
    delete boundingMesh;
    boundingMesh = box;
}

void Mesh::setBoundingMeshVisible(bool show)
{
    if (boundingMesh)
        boundingMesh->visible = show;
}
