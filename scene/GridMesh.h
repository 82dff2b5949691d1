#pragma once
// The node of the stock box: a closed box of triangles drawn with a
// wireframe material, and a child drawing the box outline as a dotted grey
// line box. The box draws in every render pass.

#include "scene/Mesh.h"

class GridMesh : public Mesh
{
public:
    // Named "grid"; no geometry or material of its own yet (the mesh factory
    // gives it a box and a wireframe material).
    explicit GridMesh(Mesh* parent);

    // Refits the box and every line-box child to the corners a and b.
    void changeTo(const glm::vec3& a, const glm::vec3& b);
    void draw(Camera* camera, bool onlyPickable, MeshRenderPass pass) override;
};
