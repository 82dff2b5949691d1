#pragma once
// The node of a user coordinate system. Models hang below it as children;
// the toolpath previews made in the system sit in `attached`, so they move
// and draw with it without counting as models. The node owns its attached
// meshes as it owns its children: taking one out (remove) hands it to the
// caller, and the node's destructor destroys those still attached.

#include "scene/Mesh.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class AxisNodeMesh : public Mesh
{
public:
    // A coordinate node (kind 8) with the default axes, inactive.
    AxisNodeMesh(const std::string& name, Mesh* parent);
    ~AxisNodeMesh() override;

    void draw(Camera* camera, bool onlyPickable, MeshRenderPass pass) override;
    // Toolpath previews (kinds 4 and 128) go to `attached` once; anything
    // else becomes a child.
    void add(Mesh* mesh) override;
    void remove(Mesh* mesh) override;
    // This node, its children's subtrees, then the attached meshes'.
    void traverse(const std::function<void(Mesh*)>& visit) override;

    // The system's z axis points down: the work is seen from its back.
    bool isOnBackSide() const { return zAxis.z < 0.0f; }
    // Sets `active` and re-highlights the subtree: everything shown normally
    // when on; when off, models stay normal and the rest is dimmed.
    void activateThis(bool on);

    std::vector<Mesh*> attached;
    glm::vec3 xAxis{1.0f, 0.0f, 0.0f};
    glm::vec3 yAxis{0.0f, 1.0f, 0.0f};
    glm::vec3 zAxis{0.0f, 0.0f, 1.0f};
    int32_t active = 0;
};
