// BVHImp::BVH::createFrom: the triangles of scene meshes in the frame of the
// scene's current coordinate system.
#include "geometry/Bvh.h"

#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/matrix.hpp>

std::shared_ptr<BVHImp::BVH> BVHImp::BVH::createFrom(Scene* scene, const std::vector<Mesh*>& meshes)
{
    if (meshes.empty())
        return nullptr;
    // Without a current coordinate system the world frame is used.
    glm::mat4 toFrame(1.0f);
    if (scene)
        if (AxisNodeMesh* frame = scene->getCoordinateById(scene->currentCoordinateId))
            toFrame = glm::inverse(frame->worldMatrix);

    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    for (Mesh* mesh : meshes) {
        if (!mesh || !mesh->geometry)
            continue;
        const glm::mat4 m = toFrame * mesh->worldMatrix;
        const std::vector<glm::vec3> corners = mesh->geometry->getTriangleList();
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
            for (std::size_t k = 0; k < 3; ++k) {
                indices.push_back(static_cast<uint32_t>(vertices.size()));
                vertices.emplace_back(m * glm::vec4(corners[i + k], 1.0f));
            }
    }
    return std::make_shared<BVH>(vertices, indices);
}
