// The per-unit stage both 3D pocket roads share, from a unit's regions to
// the ordered groups its passes follow.
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/pocket/PocketGroupOrder.h"

#include "toolpath/engine/PathGenerator.h"

// Runs one unit's regions through four stages: an open-outline check, grouping, optional widening
// and a second grouping whose result is put in order. The code returned says which stage stopped
// it. Done does not promise groups, because the second grouping may leave `ordered` empty, and
// unitGroupsInRun handles that case.
int Pocket3DGenerator::orderedUnitGroups(PathGenerator& generator, const OwnedPocketMeshes& regions,
                                         const std::vector<glm::polygon>& outlines,
                                         const ContourParam& p, const ContourParam& q, bool world,
                                         OwnedPocketMeshes& widened,
                                         std::vector<std::vector<Mesh*>>& ordered)
{
    ordered.clear();
    if (regions.empty())
        return NoRegion;
    advance();
    if (anyOpenOutline(regions))
        return OpenOutline;
    std::vector<std::vector<Mesh*>> groups =
        generator.groupMeshesForOffset(rawPocketMeshes(regions), world);
    advance();
    // Without any groups, the first region alone stands in as the only group, so the pass stage
    // still has input.
    if (groups.empty())
        groups.push_back({regions.front().get()});
    const std::vector<Mesh*> collected =
        unitPassMeshes(generator, groups, outlines, q, containmentOutside, floorIsFlat, widened);
    advance();
    if (collected.empty())
        return NoGroup;
    ordered = generator.groupMeshesForOffset(collected, world);
    if (ordered.empty())
        return Done;
    PocketGroupOrder::order(ordered, p, scene);
    advance();
    return Done;
}

bool Pocket3DGenerator::unitGroupsInRun(PocketUnitRun& run, int unit, PathGenerator& generator,
                                        const OwnedPocketMeshes& regions,
                                        const std::vector<glm::polygon>& outlines,
                                        const ContourParam& p, const ContourParam& q, bool world,
                                        OwnedPocketMeshes& widened,
                                        std::vector<std::vector<Mesh*>>& ordered)
{
    const int code = orderedUnitGroups(generator, regions, outlines, p, q, world, widened, ordered);
    if (code != Done) {
        run.fail(code);
        return false;
    }
    if (!ordered.empty())
        return true;
    // Set directly rather than through fail(), because here the last unit ends the run as well as
    // a single one. With count 3, an empty unit 2 is only remembered and skipped, while an empty
    // unit 3 sets `end`.
    run.lastFailure = NoGroup;
    if (run.count == 1 || unit == run.count)
        run.end = NoGroup;
    return false;
}
