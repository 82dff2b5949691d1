#pragma once
// Nodes for the scene draw and pick tests: flat coloured squares, and
// nodes that log every draw call with its render pass.

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/PlaneGeometry.h"

#include "render/core/Material.h"

#include <string>
#include <utility>
#include <vector>

using DrawLog = std::vector<std::pair<std::string, int>>;

// A flat square of half size `half` around (cx, cy) at height z.
inline Mesh* flatSquare(float cx, float cy, float half, float z, glm::vec3 colour = {1, 1, 1})
{
    auto* material = new Material();
    material->setColor(colour);
    material->setCurrentColor(colour);
    return new Mesh(new PlaneGeometry({cx - half, cy - half, z}, {cx - half, cy + half, z},
                                      {cx + half, cy + half, z}, {cx + half, cy - half, z}),
                    material, MeshType::Model);
}

// Logs (name, pass) and draws as usual.
class LoggedMesh : public Mesh
{
public:
    LoggedMesh(const std::string& label, DrawLog& log, int kind = MeshType::Model)
        : Mesh(label, nullptr, kind), log_(log)
    {
    }
    void draw(Camera* camera, bool onlyPickable, MeshRenderPass pass) override
    {
        log_.emplace_back(name, pass);
        Mesh::draw(camera, onlyPickable, pass);
    }

private:
    DrawLog& log_;
};

class LoggedAxis : public AxisNodeMesh
{
public:
    LoggedAxis(const std::string& label, DrawLog& log) : AxisNodeMesh(label, nullptr), log_(log) {}
    void draw(Camera* camera, bool onlyPickable, MeshRenderPass pass) override
    {
        log_.emplace_back(name, pass);
        AxisNodeMesh::draw(camera, onlyPickable, pass);
    }

private:
    DrawLog& log_;
};
