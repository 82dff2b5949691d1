/*
 * Draws one full-screen quad with a given shader program, fed with the camera's matrices, the
 * viewport size and the textures listed in a map. The constructor only stores the program and the
 * vertices. draw checks that everything is usable, sets viewport, uniforms and textures, and
 * leaves the drawing itself to ScreenPassGeometry.
 */
#include "render/PostPass.h"

#include "render/ScreenPassGeometry.h"
#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/matrix.hpp>

#include <iostream>

namespace {

std::vector<float> postPassQuad()
{
    // Two triangles of (x, y, u, v), from (-1, -1) with uv (0, 0) to (1, 1) with uv (1, 1).
    return {-1.0f, 1.0f, 0.0f, 1.0f, -1.0f, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0.0f,
            -1.0f, 1.0f, 0.0f, 1.0f, 1.0f,  -1.0f, 1.0f, 0.0f, 1.0f, 1.0f,  1.0f, 1.0f};
}

} // namespace

PostPass::PostPass(ShaderProgram* pass)
    : program(pass), quad(std::make_unique<ScreenPassGeometry>(postPassQuad()))
{
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
PostPass::~PostPass() = default;

void PostPass::draw(Camera* camera)
{
    auto* gl = RenderGl::functions();
    if (!program || !camera || !gl || !program->use()) {
        std::cout << "POSTPass shader not ready" << std::flush;
        return;
    }
    const glm::vec2 size(camera->viewportWidth * camera->pixelRatio,
                         camera->viewportHeight * camera->pixelRatio);
    gl->glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    // The counter lives in the program, so without this reset the units would climb from draw to
    // draw.
    program->nextTextureUnit = 0;
    const glm::mat4 view = camera->viewMatrix();
    program->setUniformVec4("rect", glm::vec4(-1.0f, 1.0f, 2.0f, -2.0f));
    program->setUniformVec2("viewport_size", size);
    program->setUniformVec3("cam_pos", camera->eye);
    // The size of one pixel in texture coordinates: 1920 x 1080 gives (1/1920, 1/1080).
    program->setUniformVec2("resolution", glm::vec2(1.0f) / size);
    program->setUniformMat4("view", view);
    program->setUniformMat4("proj", camera->projectionMatrix());
    program->setUniformMat4("inv_view", glm::inverse(view));
    for (const auto& [sampler, texture] : textures) {
        const int unit = program->nextTextureUnit++;
        gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl->glBindTexture(GL_TEXTURE_2D, texture);
        program->setUniformInt(sampler, unit);
    }
    gl->glActiveTexture(GL_TEXTURE0);
    quad->draw(program->attributeLocation("position"), program->attributeLocation("uv"));
    gl->glUseProgram(0);
}
