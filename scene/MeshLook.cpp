/*
 * Applies a look change to a node's materials: SharedLineLooks is asked first for a shared look to
 * move to, and only if it has none is the material changed in place.
 */
#include "scene/MeshLook.h"

#include "render/core/Material.h"
#include "render/core/SharedLineLooks.h"
#include "scene/Mesh.h"

void changeMaterialLook(Material*& slot, const std::function<void(Material&)>& change)
{
    if (!slot)
        return;
    if (Material* shared = SharedLineLooks::afterChange(*slot, change))
        slot = shared;
    else
        change(*slot);
}

void changeMaterialLook(DrawnValue<Material*>& slot, const std::function<void(Material&)>& change)
{
    // The wrapper is no Material*&, so its pointer is copied out, perhaps replaced, and stored
    // back.
    Material* held = slot;
    changeMaterialLook(held, change);
    slot = held;
}

void changeMeshLook(Mesh& mesh, const std::function<void(Material&)>& change)
{
    changeMaterialLook(mesh.stashedMaterial, change);
    changeMaterialLook(mesh.material, change);
}
