/*
 * Draws the blocks of a GridManager, each either as its own triangles over the shared points or as
 * a stretched unit quad. The first draw uploads all points; later ones send just the ranges queued
 * in the grid's point buffer and then empty that queue, which is why draw takes the grid as
 * non-const. Block index buffers are made one at a time, when a block is first drawn active.
 * releaseGL forgets all names, and the next draw rebuilds them from the grid's data.
 */
#include "simulation/prototypes/GridDrawer.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/ShaderProgram.h"
#include "simulation/prototypes/GridManager.h"
#include "simulation/prototypes/PrototypeShaders.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/matrix_transform.hpp>

GridDrawer::GridDrawer()
    : programA(
          std::make_unique<ShaderProgram>(kProgramAVertex, kProgramAFragment, kProgramAGeometry))
{
}

GridDrawer::~GridDrawer()
{
    releaseGL();
}

bool GridDrawer::draw(GridManager& grid, const glm::mat4& view, const glm::mat4& projection)
{
    QOpenGLFunctions_4_1_Core* f = RenderGl::functions();
    if (!f || grid.blocks().empty())
        return false;
    GLint oldProgram = 0, oldVao = 0, oldArray = 0;
    f->glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    f->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    f->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldArray);
    // Leaves before the queue is touched, so pending point writes wait for a draw that succeeds.
    if (!programA->use())
        return false;
    TinyOGL::BufferRecord& points = grid.pointBuffer();
    if (!pointsVao) {
        madeIn = RenderGl::currentContext();
        f->glGenVertexArrays(1, &pointsVao);
        f->glGenBuffers(1, &pointsBuffer);
        f->glBindVertexArray(pointsVao);
        f->glBindBuffer(GL_ARRAY_BUFFER, pointsBuffer);
        f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.bytes.size()),
                        points.bytes.data(), GL_DYNAMIC_DRAW);
        f->glEnableVertexAttribArray(0);
        f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        // The full upload above already contains every queued change.
        points.pendingUploads.clear();
        const float quad[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        const unsigned quadOrder[6] = {0, 1, 2, 0, 2, 3};
        f->glGenVertexArrays(1, &quadVao);
        f->glGenBuffers(1, &quadBuffer);
        f->glGenBuffers(1, &quadIndices);
        f->glBindVertexArray(quadVao);
        f->glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        f->glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_DYNAMIC_DRAW);
        f->glEnableVertexAttribArray(0);
        f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        f->glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadOrder), quadOrder, GL_DYNAMIC_DRAW);
    }
    f->glBindBuffer(GL_ARRAY_BUFFER, pointsBuffer);
    // The data is read from the current bytes, so a row queued by several knife moves is sent with
    // its newest heights each time.
    for (const TinyOGL::ByteRange& r : points.pendingUploads)
        f->glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(r.offset),
                           static_cast<GLsizeiptr>(r.size), points.bytes.data() + r.offset);
    points.pendingUploads.clear();
    // Adds a 0, meaning no index buffer yet, for each block not seen before. After releaseGL has
    // emptied the list, every block starts from 0 again.
    blockIndices.resize(grid.blocks().size(), 0);
    programA->setUniformMat4("projection", projection);
    programA->setUniformInt("width", 1);
    const glm::vec3 origin = grid.origin();
    for (std::size_t b = 0; b < grid.blocks().size(); ++b) {
        const GridBlock& block = grid.blocks()[b];
        if (block.active && !block.indices.empty()) {
            f->glBindVertexArray(pointsVao);
            // The indices are sent once and not refreshed, so they must not change after a block's
            // first active draw. GridManager keeps to this by building them only on activation;
            // later moves alter points alone.
            if (!blockIndices[b]) {
                f->glGenBuffers(1, &blockIndices[b]);
                f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, blockIndices[b]);
                f->glBufferData(
                    GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(block.indices.size() * sizeof(std::uint32_t)),
                    block.indices.data(), GL_DYNAMIC_DRAW);
            }
            // The element buffer binding belongs to the vertex array, and all active blocks share
            // pointsVao, so each must bind its own indices again. The quad has a vertex array to
            // itself and keeps the binding from its setup.
            f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, blockIndices[b]);
            programA->setUniformMat4("modelview", glm::translate(view, origin));
            f->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(block.indices.size()),
                              GL_UNSIGNED_INT, nullptr);
        } else {
            f->glBindVertexArray(quadVao);
            // Stretches the unit quad over the block's point range: for xs = 100 and xe = 200 it
            // is scaled by 10 and moved 10 from the grid origin. Its height is that of the uncut
            // points, z = 0 in the grid's frame.
            glm::mat4 model =
                glm::translate(glm::mat4(1.0f), glm::vec3(origin.x + block.xs * 0.1f,
                                                          origin.y + block.ys * 0.1f, origin.z));
            model = glm::scale(
                model, glm::vec3((block.xe - block.xs) * 0.1f, (block.ye - block.ys) * 0.1f, 1.0f));
            programA->setUniformMat4("modelview", view * model);
            f->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        }
    }
    f->glBindVertexArray(static_cast<GLuint>(oldVao));
    f->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(oldArray));
    f->glUseProgram(static_cast<GLuint>(oldProgram));
    return true;
}

// Queues every name together with the context it was made in, then clears the fields. pointsVao
// must become 0 here, as draw takes it as the sign that the points and the quad need to be set up.
void GridDrawer::releaseGL()
{
    using GlNameRelease::Kind;
    GlNameRelease::later(madeIn, Kind::VertexArray, pointsVao);
    GlNameRelease::later(madeIn, Kind::VertexArray, quadVao);
    GlNameRelease::later(madeIn, Kind::Buffer, pointsBuffer);
    GlNameRelease::later(madeIn, Kind::Buffer, quadBuffer);
    GlNameRelease::later(madeIn, Kind::Buffer, quadIndices);
    for (unsigned name : blockIndices)
        GlNameRelease::later(madeIn, Kind::Buffer, name);
    blockIndices.clear();
    pointsVao = quadVao = pointsBuffer = quadBuffer = quadIndices = 0;
    madeIn = nullptr;
    GlNameRelease::drainCurrent();
}
