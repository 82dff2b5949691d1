/*
 * Hands out borrowed views of the region meshes, checks that they are closed, and builds the flat
 * mesh list a unit's passes run on. The raw pointers stay valid only while the owning vectors keep
 * their meshes.
 */
#include "toolpath/heightmap/pocket/PocketUnitMeshes.h"

#include "scene/Mesh.h"
#include "toolpath/engine/PathGenerator.h"

#include <algorithm>

std::vector<Mesh*> rawPocketMeshes(const OwnedPocketMeshes& owned)
{
    std::vector<Mesh*> out;
    out.reserve(owned.size());
    for (const auto& m : owned)
        out.push_back(m.get());
    return out;
}

bool anyOpenOutline(const OwnedPocketMeshes& regions)
{
    return std::any_of(regions.begin(), regions.end(),
                       [](const auto& m) { return !m->bCloseOrOpenGraphic(); });
}

std::vector<Mesh*> unitPassMeshes(PathGenerator& generator,
                                  const std::vector<std::vector<Mesh*>>& groups,
                                  const std::vector<glm::polygon>& outlines, const ContourParam& q,
                                  bool containmentOutside, bool floorIsFlat,
                                  OwnedPocketMeshes& widened)
{
    std::vector<Mesh*> collected;
    for (const std::vector<Mesh*>& g : groups) {
        // Nothing is created on this path, so `widened` gains nothing and the result points at the
        // groups' own meshes.
        if (!containmentOutside) {
            collected.insert(collected.end(), g.begin(), g.end());
            continue;
        }
        for (Mesh* m : generator.parseClipperPocket3DUpdateMesh(g, outlines, q, containmentOutside,
                                                                floorIsFlat)) {
            // `widened` takes ownership and the result only borrows, so `widened` has to outlive
            // it.
            widened.emplace_back(m);
            collected.push_back(m);
        }
    }
    return collected;
}
