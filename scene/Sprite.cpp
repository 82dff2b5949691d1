/*
 * Draws a quad whose model matrix is worked out anew at each draw from the node's local matrix and
 * the camera. The image decides which pass shows the quad, while the children are walked in other
 * passes too.
 */
#include "scene/Sprite.h"

#include "scene/PlainGeometryDraw.h"
#include "scene/PlaneGeometry.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

Sprite::Sprite(Mesh* parentNode) : Mesh("sprite", parentNode, MeshType::Model)
{
    setGeometry(new PlaneGeometry({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}));
    material = new MeshBasicMaterial({0.4f, 0.6f, 0.8f}, std::string());
}

Sprite::Sprite(const glm::vec2& halfSize, const std::string& imagePath)
    : Mesh(std::string(), nullptr, MeshType::Model)
{
    const float w = halfSize.x;
    const float h = halfSize.y;
    setGeometry(new PlaneGeometry({-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}));
    material = new MeshBasicMaterial({1, 1, 1}, imagePath);
}

glm::mat4 Sprite::billboardMatrix(const Camera& camera) const
{
    glm::mat4 billboard(1.0f);
    // The inverse of the view's rotation cancels the camera's turn, leaving the quad parallel to
    // the screen.
    if (!noBillboard)
        billboard = glm::mat4(glm::inverse(glm::mat3(camera.viewMatrix())));
    float k = 1.0f;
    glm::vec3 offset(0.0f);
    if (fixedScreenSize) {
        // A view 1600 units wide gives k = 2, so the quad and its offset double in world units and
        // keep their size on screen as the zoom changes.
        k = (camera.orthoRight - camera.orthoLeft) / 800.0f;
        offset = k * screenOffset;
    }
    const glm::vec3 t(localMatrix[3]);
    const glm::mat4 linear(glm::mat3(localMatrix) * k);
    // Read from right to left: the quad is turned to the camera, then scaled and turned by the
    // node, then moved. The translation stays outside `linear`, so k does not shift the node's
    // position.
    return glm::translate(glm::mat4(1.0f), t + offset) * linear * billboard;
}

void Sprite::draw(Camera* camera, bool onlyPickable, MeshRenderPass pass)
{
    const bool transparent = isTransparentImage();
    // Pass 0 draws any sprite, pass 1 opaque images and pass 2 transparent ones.
    const bool drawsHere = pass == 0 || (pass == 1 && !transparent) || (pass == 2 && transparent);
    if (!drawsHere) {
        for (Mesh* child : children)
            if (child)
                child->draw(camera, onlyPickable, pass);
        return;
    }
    if (!visible)
        return;
    auto* gl = RenderGl::functions();
    if (gl && material && geometry && camera) {
        gl->glEnable(GL_DEPTH_TEST);
        material->apply(camera);
        if (pass == 2) {
            gl->glEnable(GL_BLEND);
            gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // A blended quad is still tested against depth but writes none, so it cannot hide what
            // is drawn behind it later.
            gl->glDepthMask(GL_FALSE);
        }
        gl->glPolygonMode(GL_FRONT_AND_BACK, material->wireframe ? GL_LINE : GL_FILL);
        if (material->cullFace) {
            gl->glEnable(GL_CULL_FACE);
            gl->glCullFace(GL_BACK);
        } else {
            gl->glDisable(GL_CULL_FACE);
        }
        if (material->program)
            material->program->setUniformMat4("model", billboardMatrix(*camera));
        if (!PlainGeometryDraw::draw(geometry, material))
            return;
    }
    for (Mesh* child : children)
        if (child)
            child->draw(camera, false, pass);
}
