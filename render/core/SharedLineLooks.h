#pragma once
// Line looks shared by many scene nodes: a board layer holds hundreds of
// thousands of outlines, and a line material of their own cost each of
// them more than its vertices. Nodes of one look point at one material;
// one that changes its look moves to the shared material of the new look
// (made on the first such change), so the layer's outlines never hold a
// material each, whatever colour and highlight they take.
//
// Shared materials live until the process ends and are never deleted or
// changed in place by a node (`isShared`); there is one per look in use,
// and a layer's changes visit only a handful of looks. Thread-safe.

#include <glm/vec3.hpp>

#include <cstddef>
#include <functional>

class Material;
class MeshInstanceLineMaterial;

class SharedLineLooks
{
public:
    // The shared instanced line material of `colour` (base and current),
    // with every other setting at its default.
    static MeshInstanceLineMaterial* plain(const glm::vec3& colour);
    // The shared material whose look equals `shared` after `change`;
    // `shared` itself when the change leaves its look as it was. `shared`
    // is not changed. `change` runs on a scratch copy under the lock and
    // must not call back in here. Null (and `change` not run) for a
    // material that is not shared.
    static Material* afterChange(const Material& shared,
                                 const std::function<void(Material&)>& change);
    // Whether `material` is one of the shared materials, which no node
    // deletes or changes in place; false for null.
    static bool isShared(const Material* material);
    // How many looks are shared so far.
    static std::size_t lookCount();
};
