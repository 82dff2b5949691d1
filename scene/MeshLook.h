#pragma once
// Changes of a node's look that leave a look shared by many nodes (the
// outlines of a board layer, SharedLineLooks) to the others: a node with a
// shared look moves to the shared look it has after the change; an own
// material changes in place.

#include "render/core/DrawnValue.h"

#include <functional>

class Material;
class Mesh;

// Applies `change` to the material in `slot` (a node's material or stashed
// material); nothing for an empty slot.
void changeMaterialLook(Material*& slot, const std::function<void(Material&)>& change);
void changeMaterialLook(DrawnValue<Material*>& slot, const std::function<void(Material&)>& change);
// Applies `change` to the node's stashed material, then to its material.
void changeMeshLook(Mesh& mesh, const std::function<void(Material&)>& change);
