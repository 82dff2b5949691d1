#pragma once
// Where the scene's uuid lookups found each mesh, so that a mesh looked up
// again and again (every frame, for each mesh the gizmo holds) costs a hash
// probe and a check of its path instead of a walk of every node. An entry
// is trusted only while no mesh has been destroyed since the entries were
// made (so its pointers are alive), its mesh still carries the uuid and its
// recorded path still leads from its layer down to it; otherwise the walk
// answers, as it always did.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class Mesh;

class MeshUuidIndex
{
public:
    using Layers = std::map<std::string, std::vector<Mesh*>>;

    // The first mesh with `uuid` in layer order (within a top-level tree the
    // last in pre-order), or null.
    Mesh* find(const Layers& layers, const std::string& uuid);
    // The walk alone, without the index.
    static Mesh* walk(const Layers& layers, const std::string& uuid,
                      std::vector<Mesh*>* path = nullptr, std::string* layer = nullptr);
    // Forgets every entry (a mesh came in that may shadow one).
    void clear();

private:
    struct Entry
    {
        // By value: a layer dropped from the map takes its key along.
        std::string layer;
        // From the top-level mesh down to the mesh itself.
        std::vector<Mesh*> path;
    };
    static bool stillHolds(const Layers& layers, const Entry& entry, const std::string& uuid);

    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
    std::uint64_t destroyedAtFill = 0;
};
