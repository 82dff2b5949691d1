// The same-2D group cache of a choosing session: forwarded to
// SameShapeGroups.
#include "workspace/Interaction.h"

#include "workspace/SameShapeGroups.h"

// Keeps the same-shape groups for one choosing session in SameShapeGroups. Build the cache for the
// wanted mode before asking for groups or applying a pick, and clear it when the session ends; the
// queries are const and pass no mode.
void Interaction::buildSame2DGroupCache(Choose2DSameGroupMode mode)
{
    sameShapes->build(mode);
}

void Interaction::clearSame2DGroupCache()
{
    sameShapes->clear();
}

std::vector<Mesh*> Interaction::getSameGroupMeshes(Mesh* mesh) const
{
    return sameShapes->groupOf(mesh);
}

std::vector<Mesh*> Interaction::applySame2DGroupPick(const std::vector<Mesh*>& picked,
                                                     const std::vector<Mesh*>& current,
                                                     bool toggle) const
{
    return sameShapes->applyPick(picked, current, toggle);
}
