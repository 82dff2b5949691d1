/*
 * Copies the vertices collected in a PrimitiveBatch into one vertex buffer and draws them in two
 * calls, lines first. The GL objects are made lazily by the first draw that finds GL functions.
 * releaseGL hands them over and zeroes the names, so a later draw simply makes new ones. A zero
 * vao stands for both names being absent, and madeIn remembers the context that was current when
 * they were made.
 */
#include "simulation/prototypes/BatchDrawer.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/ShaderProgram.h"
#include "simulation/prototypes/PrimitiveBatch.h"
#include "simulation/prototypes/PrototypeShaders.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <string>

BatchDrawer::BatchDrawer()
    : program(std::make_unique<ShaderProgram>(kBatchVertex, kBatchFragment, ""))
{
}

BatchDrawer::~BatchDrawer()
{
    releaseGL();
}

// Returns false when there are no GL functions or the program can't be used; in the second case
// the bindings are still put back. An empty batch counts as drawn.
bool BatchDrawer::draw(const PrimitiveBatch& batch, const glm::mat4& viewProjection)
{
    QOpenGLFunctions_4_1_Core* f = RenderGl::functions();
    if (!f)
        return false;
    GLint oldProgram = 0, oldVao = 0, oldArray = 0;
    f->glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    f->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    f->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldArray);
    if (!vao) {
        madeIn = RenderGl::currentContext();
        f->glGenVertexArrays(1, &vao);
        f->glGenBuffers(1, &buffer);
        // Both must be bound before the attribute setup, since glVertexAttribPointer stores the
        // currently bound buffer in the current vertex array. Later draws only need to bind vao to
        // get the layout back.
        f->glBindVertexArray(vao);
        f->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
        f->glEnableVertexAttribArray(0);
        f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(BatchVertex, position)));
        f->glEnableVertexAttribArray(1);
        f->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(BatchVertex, colour)));
        f->glEnableVertexAttribArray(2);
        f->glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(BatchVertex, normal)));
        f->glEnableVertexAttribArray(3);
        f->glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(BatchVertex, lit)));
    }
    bool drawn = false;
    if (program->use()) {
        program->setUniformMat4("mvp", viewProjection);
        for (int i = 0; i < 2; ++i) {
            const std::string k = "[" + std::to_string(i) + "]";
            program->setUniformVec4("ambient" + k, batch.lights[i].ambient);
            program->setUniformVec4("diffuse" + k, batch.lights[i].diffuse);
            program->setUniformVec4("direction" + k, batch.lights[i].position);
        }
        f->glBindVertexArray(vao);
        f->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const std::size_t total = batch.lines.size() + batch.triangles.size();
        // Null data allocates fresh storage for both parts, so the two writes below needn't wait
        // for a previous draw that still reads the old storage.
        f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(BatchVertex)),
                        nullptr, GL_DYNAMIC_DRAW);
        f->glBufferSubData(GL_ARRAY_BUFFER, 0,
                           static_cast<GLsizeiptr>(batch.lines.size() * sizeof(BatchVertex)),
                           batch.lines.data());
        // The triangles follow the lines directly: with 4 line vertices and 6 triangle vertices,
        // they start at byte 4 * sizeof(BatchVertex), and the triangle draw below starts at vertex
        // 4.
        f->glBufferSubData(GL_ARRAY_BUFFER,
                           static_cast<GLintptr>(batch.lines.size() * sizeof(BatchVertex)),
                           static_cast<GLsizeiptr>(batch.triangles.size() * sizeof(BatchVertex)),
                           batch.triangles.data());
        if (!batch.lines.empty())
            f->glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(batch.lines.size()));
        if (!batch.triangles.empty())
            f->glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.lines.size()),
                            static_cast<GLsizei>(batch.triangles.size()));
        drawn = true;
    }
    f->glBindVertexArray(static_cast<GLuint>(oldVao));
    f->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(oldArray));
    f->glUseProgram(static_cast<GLuint>(oldProgram));
    return drawn;
}

void BatchDrawer::releaseGL()
{
    using GlNameRelease::Kind;
    // A vertex array exists only in the context that made it, so the names are passed on together
    // with madeIn. Zeroing them afterwards makes a second call, or the destructor after a call,
    // pass on no name twice.
    GlNameRelease::later(madeIn, Kind::VertexArray, vao);
    GlNameRelease::later(madeIn, Kind::Buffer, buffer);
    vao = buffer = 0;
    madeIn = nullptr;
    GlNameRelease::drainCurrent();
}
