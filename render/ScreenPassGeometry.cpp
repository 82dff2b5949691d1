/*
 * Keeps the vertices in memory and makes a vertex array and buffer from them in whichever context
 * draws. bind compares the current context with madeIn, gives up names from another context,
 * creates what is missing and points the attributes; draw adds the draw call and unbinds. vao, vbo
 * and madeIn change together, set in bind and cleared in release.
 */
#include "render/ScreenPassGeometry.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cstddef>
#include <utility>

ScreenPassGeometry::ScreenPassGeometry(std::vector<float> vertexData)
    : vertices(std::move(vertexData))
{
}

ScreenPassGeometry::~ScreenPassGeometry()
{
    release();
}

void ScreenPassGeometry::release()
{
    GlNameRelease::later(madeIn, GlNameRelease::Kind::VertexArray, vao);
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Buffer, vbo);
    // Zero makes the next bind create the objects again and keeps a second release from handing
    // over the same names.
    vao = 0;
    vbo = 0;
    madeIn = nullptr;
}

bool ScreenPassGeometry::bind(int positionLocation, int uvLocation)
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context)
        return false;
    // Vertex arrays are not shared between contexts, not even between contexts that share buffers
    // and textures.
    if (vao != 0 && madeIn != context)
        release();
    if (vao == 0) {
        madeIn = context;
        gl->glGenVertexArrays(1, &vao);
        gl->glGenBuffers(1, &vbo);
        gl->glBindVertexArray(vao);
        gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
        gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                         vertices.data(), GL_STATIC_DRAW);
    }
    gl->glBindVertexArray(vao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // 16 bytes per vertex: the position starts at byte 0, the texture coordinate at byte 8.
    constexpr GLsizei stride = 4 * sizeof(float);
    const auto point = [gl](int location, std::size_t offset) {
        // OpenGL reports -1 for an attribute the program does not use; cast to unsigned it would
        // be an invalid index.
        if (location < 0)
            return;
        const auto index = static_cast<GLuint>(location);
        gl->glEnableVertexAttribArray(index);
        gl->glVertexAttribPointer(index, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
        gl->glVertexAttribDivisor(index, 0);
    };
    point(positionLocation, 0);
    point(uvLocation, 2 * sizeof(float));
    return true;
}

bool ScreenPassGeometry::draw(int positionLocation, int uvLocation)
{
    if (!bind(positionLocation, uvLocation))
        return false;
    auto* gl = RenderGl::functions();
    gl->glDrawArrays(GL_TRIANGLES, 0, vertexCount());
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindVertexArray(0);
    return true;
}
