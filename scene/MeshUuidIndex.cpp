/*
 * Resolves a uuid to a mesh, first through a remembered path and otherwise by a depth-first walk
 * of the layers. find() forgets its entries when the count of destroyed meshes has moved, has
 * stillHolds() check a hit link by link, and stores the path that walk() reports. The count is
 * compared first because stillHolds() reads through the stored pointers. A failed search is not
 * stored, so asking again for an unknown uuid walks the scene again.
 */
#include "scene/MeshUuidIndex.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshLifetime.h"
#include "scene/MeshType.h"

#include <algorithm>

namespace {

// A coordinate node also holds the previews attached to it, walked after
// its children (as its traverse does).
const std::vector<Mesh*>* attachedTo(const Mesh* node)
{
    if (node->kind != MeshType::Coordinate)
        return nullptr;
    const auto* axis = dynamic_cast<const AxisNodeMesh*>(node);
    return axis ? &axis->attached : nullptr;
}

// Pre-order below `node`, keeping the path to the last match in `best`.
void walkTree(Mesh* node, const std::string& uuid, std::vector<Mesh*>& path,
              std::vector<Mesh*>& best)
{
    // Push and pop bracket the recursion, so path is the chain from the top-level mesh to node at
    // this point.
    path.push_back(node);
    // The search goes on after a match: if a parent and its child share the uuid, the child's path
    // replaces the parent's.
    if (node->uuid == uuid)
        best = path;
    // Indexed, as Mesh::traverse: the vectors are read, never kept.
    for (std::size_t i = 0; i < node->children.size(); ++i)
        if (Mesh* child = node->children[i])
            walkTree(child, uuid, path, best);
    if (const std::vector<Mesh*>* attached = attachedTo(node))
        for (std::size_t i = 0; i < attached->size(); ++i)
            if (Mesh* preview = (*attached)[i])
                walkTree(preview, uuid, path, best);
    path.pop_back();
}

bool holds(const std::vector<Mesh*>& list, const Mesh* mesh)
{
    return std::find(list.begin(), list.end(), mesh) != list.end();
}

bool holdsDirectly(const Mesh* node, const Mesh* mesh)
{
    if (holds(node->children, mesh))
        return true;
    const std::vector<Mesh*>* attached = attachedTo(node);
    return attached && holds(*attached, mesh);
}

} // namespace

Mesh* MeshUuidIndex::walk(const Layers& layers, const std::string& uuid, std::vector<Mesh*>* path,
                          std::string* layer)
{
    std::vector<Mesh*> current;
    std::vector<Mesh*> best;
    for (const auto& entry : layers)
        for (Mesh* top : entry.second) {
            if (!top)
                continue;
            walkTree(top, uuid, current, best);
            if (best.empty())
                continue;
            if (layer)
                *layer = entry.first;
            // Read before the move below, which leaves best without dependable contents.
            Mesh* found = best.back();
            if (path)
                *path = std::move(best);
            return found;
        }
    return nullptr;
}

bool MeshUuidIndex::stillHolds(const Layers& layers, const Entry& entry, const std::string& uuid)
{
    if (entry.path.empty() || entry.path.back()->uuid != uuid)
        return false;
    const auto layer = layers.find(entry.layer);
    if (layer == layers.end() || !holds(layer->second, entry.path.front()))
        return false;
    // A path of one mesh has no links to check; the layer test above already covered it.
    for (std::size_t i = 1; i < entry.path.size(); ++i)
        if (!holdsDirectly(entry.path[i - 1], entry.path[i]))
            return false;
    return true;
}

Mesh* MeshUuidIndex::find(const Layers& layers, const std::string& uuid)
{
    std::lock_guard<std::mutex> lock(mutex);
    const std::uint64_t destroyed = meshesDestroyedSoFar();
    if (destroyed != destroyedAtFill) {
        // A pointer in the entries may be gone: none is looked at again.
        entries.clear();
        destroyedAtFill = destroyed;
    }
    const auto hit = entries.find(uuid);
    if (hit != entries.end()) {
        if (stillHolds(layers, hit->second, uuid))
            return hit->second.path.back();
        // emplace() keeps an existing key, so a stale entry left here would block the fresh one.
        entries.erase(hit);
    }
    Entry entry;
    Mesh* found = walk(layers, uuid, &entry.path, &entry.layer);
    if (found)
        entries.emplace(uuid, std::move(entry));
    return found;
}

void MeshUuidIndex::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    entries.clear();
}
