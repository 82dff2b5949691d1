#pragma once
// Draws a PrimitiveBatch (lines, then triangles) with the batch program and
// its two lights. The vertex buffer is made on the first draw and filled
// anew each draw; the caller's GL bindings are restored.

#include <glm/mat4x4.hpp>

#include <memory>

class PrimitiveBatch;
class QOpenGLContext;
class ShaderProgram;

class BatchDrawer
{
public:
    BatchDrawer();
    ~BatchDrawer();
    BatchDrawer(const BatchDrawer&) = delete;
    BatchDrawer& operator=(const BatchDrawer&) = delete;

    // viewProjection maps the batch's frame to the clip space.
    bool draw(const PrimitiveBatch& batch, const glm::mat4& viewProjection);
    void releaseGL();

    std::unique_ptr<ShaderProgram> program;

private:
    QOpenGLContext* madeIn = nullptr;
    unsigned vao = 0;
    unsigned buffer = 0;
};
