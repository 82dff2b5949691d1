/*
 * Draws a block's indexed triangles from GL objects that the first draw creates and fills
 * completely. Later draws send just the position ranges the block has queued since. The objects
 * are remembered together with the context they were made in, because releaseGL needs that context
 * to hand the names back; after it, the next draw builds them afresh.
 */
#include "simulation/prototypes/SheetDrawer.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/ShaderProgram.h"
#include "simulation/prototypes/BlockNodeDisplay.h"
#include "simulation/prototypes/PrototypeShaders.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/type_ptr.hpp>

namespace {

// The record's buffer must already be bound to target. Offsets count bytes and are the same in the
// record and in the GL buffer. Emptying the list keeps the next draw from sending the ranges
// again.
void sendPending(QOpenGLFunctions_4_1_Core& f, GLenum target, TinyOGL::BufferRecord& record)
{
    for (const TinyOGL::ByteRange& r : record.pendingUploads)
        f.glBufferSubData(target, static_cast<GLintptr>(r.offset), static_cast<GLsizeiptr>(r.size),
                          record.bytes.data() + r.offset);
    record.pendingUploads.clear();
}

} // namespace

SheetDrawer::SheetDrawer()
    : programA(
          std::make_unique<ShaderProgram>(kProgramAVertex, kProgramAFragment, kProgramAGeometry)),
      programB(std::make_unique<ShaderProgram>(kProgramBVertex, kProgramBFragment, ""))
{
}

SheetDrawer::~SheetDrawer()
{
    releaseGL();
}

bool SheetDrawer::draw(BlockNodeDisplay& block, const glm::mat4& view, const glm::mat4& projection,
                       int width)
{
    QOpenGLFunctions_4_1_Core* f = RenderGl::functions();
    if (!f || block.indices.empty())
        return false;
    // Read before anything is bound below, as the restore at the end depends on these values.
    GLint oldProgram = 0, oldVao = 0, oldArray = 0;
    f->glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    f->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    f->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldArray);
    if (!vao) {
        madeIn = RenderGl::currentContext();
        f->glGenVertexArrays(1, &vao);
        f->glGenBuffers(1, &positionBuffer);
        f->glGenBuffers(1, &indexBuffer);
        f->glBindVertexArray(vao);
        f->glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
        f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(block.positions->bytes.size()),
                        block.positions->bytes.data(), GL_DYNAMIC_DRAW);
        f->glEnableVertexAttribArray(0);
        f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        // The vertex array records this binding, so it must be bound first; for the same reason
        // the index buffer needs no separate save and restore.
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        f->glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(block.indexBuffer.bytes.size()),
                        block.indexBuffer.bytes.data(), GL_DYNAMIC_DRAW);
        // The full contents have just been uploaded, so ranges queued before this draw are already
        // covered.
        block.positions->pendingUploads.clear();
        block.indexBuffer.pendingUploads.clear();
        indexCount = block.indices.size();
        // Program B belongs to the mesh list too, though nothing draws with it.
        programB->use();
    }
    f->glBindVertexArray(vao);
    f->glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    // A range has to fit the size allocated at creation, because glBufferSubData cannot enlarge a
    // buffer.
    sendPending(*f, GL_ARRAY_BUFFER, *block.positions);
    bool drawn = false;
    // When the program cannot be used nothing is drawn, but the bindings below are still restored.
    if (programA->use()) {
        programA->setUniformMat4("modelview", view);
        programA->setUniformMat4("projection", projection);
        programA->setUniformInt("width", width);
        f->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
        drawn = true;
    }
    f->glBindVertexArray(static_cast<GLuint>(oldVao));
    f->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(oldArray));
    f->glUseProgram(static_cast<GLuint>(oldProgram));
    return drawn;
}

void SheetDrawer::releaseGL()
{
    using GlNameRelease::Kind;
    GlNameRelease::later(madeIn, Kind::VertexArray, vao);
    GlNameRelease::later(madeIn, Kind::Buffer, positionBuffer);
    GlNameRelease::later(madeIn, Kind::Buffer, indexBuffer);
    // A zero vao is what sends the next draw through the creation branch.
    vao = positionBuffer = indexBuffer = 0;
    madeIn = nullptr;
    GlNameRelease::drainCurrent();
}
