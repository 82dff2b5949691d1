#pragma once
// A textured quad that always faces the camera: the axis letters and the
// circle markers of the workspace.

#include "scene/Mesh.h"

#include <glm/vec2.hpp>

#include <string>

class Sprite : public Mesh
{
public:
    // Named "sprite": the quad (-1, -1)..(1, 1) in a flat blue-grey.
    explicit Sprite(Mesh* parent);
    // The quad (-w, -h)..(w, h) showing the image at `imagePath` (none for
    // an empty path).
    Sprite(const glm::vec2& halfSize, const std::string& imagePath);

    void draw(Camera* camera, bool onlyPickable, MeshRenderPass pass) override;
    // The model matrix the draw uploads: the node's translation (plus the
    // screen offset), its 3x3 part scaled, and the billboard turn.
    glm::mat4 billboardMatrix(const Camera& camera) const;

    // Scale with the orthographic view width (800 units = 1).
    bool fixedScreenSize = false;
    glm::vec3 screenOffset{0.0f};
    // Keep the node's own orientation instead of facing the camera.
    bool noBillboard = false;
};
