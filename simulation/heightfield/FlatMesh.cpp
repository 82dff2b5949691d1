/*
 * Builds a grid of triangles on the CPU, copies it into GL buffers on demand and draws it.
 * drawMesh goes through bind, which calls upload, so the buffers are made at the first draw in a
 * context and rebuilt when another context is current. Names are handed to GlNameRelease together
 * with the context they were made in.
 */
#include "simulation/heightfield/FlatMesh.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"

#include <QOpenGLFunctions_4_1_Core>

FlatMesh::FlatMesh(int cols, int rows)
{
    if (cols < 0 || rows < 0)
        return;
    positions.reserve(static_cast<std::size_t>(cols + 1) * (rows + 1) * 3);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            // A grid with no columns or no rows still gets vertices but no triangles; the test
            // avoids 0 / 0.
            positions.push_back(cols == 0 ? 0.0f : static_cast<float>(c) / cols);
            positions.push_back(rows == 0 ? 0.0f : static_cast<float>(r) / rows);
            positions.push_back(0.0f);
        }
    const uint32_t s = static_cast<uint32_t>(cols + 1);
    indices.reserve(static_cast<std::size_t>(cols) * rows * 6);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint32_t b = static_cast<uint32_t>(r) * s;
            const uint32_t cc = static_cast<uint32_t>(c);
            // With cols = 2 and rows = 1, s is 3 and the quad at c = 1 becomes the triangles 1, 2,
            // 5 and 5, 4, 1.
            indices.insert(indices.end(), {b + cc, b + cc + 1, b + s + cc + 1, b + s + cc + 1,
                                           b + s + cc, b + cc});
        }
    pointCount = static_cast<int>(indices.size());
}

FlatMesh::~FlatMesh()
{
    using GlNameRelease::Kind;
    GlNameRelease::later(madeIn, Kind::VertexArray, vertexArray);
    GlNameRelease::later(madeIn, Kind::Buffer, vertexBuffer);
    GlNameRelease::later(madeIn, Kind::Buffer, indexBuffer);
}

bool FlatMesh::upload()
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context)
        return false;
    if (vertexArray != 0 && madeIn == context)
        return true;
    // Must come before madeIn changes, so that the old names are queued under the context that
    // owns them.
    if (vertexArray != 0)
        releaseGL();
    madeIn = context;
    gl->glGenVertexArrays(1, &vertexArray);
    gl->glGenBuffers(1, &vertexBuffer);
    gl->glGenBuffers(1, &indexBuffer);
    gl->glBindVertexArray(vertexArray);
    gl->glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)),
                     positions.empty() ? nullptr : positions.data(), GL_STATIC_DRAW);
    // The vertex array records the index buffer binding, which is why this happens while it is
    // bound; drawMesh then needs no buffer call of its own.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    gl->glBindVertexArray(0);
    return true;
}

void FlatMesh::bind()
{
    if (auto* gl = RenderGl::functions(); gl && upload())
        gl->glBindVertexArray(vertexArray);
}

void FlatMesh::releaseGL()
{
    using GlNameRelease::Kind;
    QOpenGLContext* context = madeIn;
    GlNameRelease::later(context, Kind::VertexArray, vertexArray);
    GlNameRelease::later(context, Kind::Buffer, vertexBuffer);
    GlNameRelease::later(context, Kind::Buffer, indexBuffer);
    vertexArray = vertexBuffer = indexBuffer = 0;
    madeIn = nullptr;
    // Deleting needs the owning context to be current; otherwise the names wait in the list.
    if (context && context == RenderGl::currentContext())
        GlNameRelease::drainCurrent();
}

void drawMesh(FlatMesh* mesh, unsigned mode)
{
    auto* gl = RenderGl::functions();
    if (!mesh || !gl)
        return;
    mesh->bind();
    gl->glDrawElements(mode, mesh->getPointCount(), GL_UNSIGNED_INT, nullptr);
}
