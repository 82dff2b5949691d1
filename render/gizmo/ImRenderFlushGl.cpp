/*
 * Uploads and draws the batches collected by RenderCommand, leaving the GL state it touches as it
 * found it. drawBatches first checks whether the vertex arrays and buffers belong to the current
 * context and gives them up if not; drawBatch then creates new ones on demand. Around the drawing,
 * SavedFlushState records the state and puts it back. A static pointer remembers the owning
 * context, and both the context switch and releaseBatchObjects depend on it to decide how names
 * are freed.
 */
#include "render/gizmo/ImRenderFlushGl.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/ShaderProgram.h"
#include "render/gizmo/ImRender.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_4_1_Core>
#include <QPointer>

#include <glm/mat4x4.hpp>

#include <cstdint>

namespace ImRender {

namespace {

// The context the batches' vertex arrays and buffers were made in.
QPointer<QOpenGLContext>& batchContext()
{
    // A QPointer turns null by itself when the context is destroyed, so it never dangles.
    static QPointer<QOpenGLContext> context;
    return context;
}

// With `own` set, the owning context is current and the names are deleted at once; otherwise they
// are queued for that context, and `gl` is not used and may be null. Zeroing the ids afterwards
// prevents a second release and makes ensureObjects create new names.
void giveBack(QOpenGLFunctions_4_1_Core* gl, bool own, VertexArray* array, VertexBuffer* buffer)
{
    QOpenGLContext* owner = batchContext();
    if (array && array->id) {
        if (own)
            gl->glDeleteVertexArrays(1, &array->id);
        else
            GlNameRelease::later(owner, GlNameRelease::Kind::VertexArray, array->id);
        array->id = 0;
    }
    if (buffer && buffer->id) {
        if (own)
            gl->glDeleteBuffers(1, &buffer->id);
        else
            GlNameRelease::later(owner, GlNameRelease::Kind::Buffer, buffer->id);
        buffer->id = 0;
    }
}

void setLayout(QOpenGLFunctions_4_1_Core& gl)
{
    // One vertex is interleaved: three position floats, then four colour floats.
    constexpr auto stride = static_cast<GLsizei>(VertexBuffer::kVertexBytes);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.glEnableVertexAttribArray(1);
    // The colour starts behind the position: 3 floats of 4 bytes make 12.
    gl.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(std::uintptr_t{12}));
}

// Makes a batch's names in the current context at its first flush there.
void ensureObjects(QOpenGLFunctions_4_1_Core& gl, VertexArray& array, VertexBuffer& buffer)
{
    if (array.id && buffer.id)
        return;
    gl.glGenVertexArrays(1, &array.id);
    gl.glGenBuffers(1, &buffer.id);
    // The array is bound before the buffer and the layout, because the attribute pointers are
    // stored in the bound vertex array and refer to the buffer bound at that moment.
    gl.glBindVertexArray(array.id);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.capacity), nullptr,
                    GL_DYNAMIC_DRAW);
    setLayout(gl);
}

void drawBatch(QOpenGLFunctions_4_1_Core& gl, ShaderProgram* program, const Camera& camera,
               VertexArray& array, VertexBuffer& buffer, GLenum mode)
{
    // Leaves before any GL object is made, so a batch that stays empty never gets names.
    if (buffer.count == 0)
        return;
    if (program) {
        program->setUniformMat4("u_View", camera.viewMatrix());
        program->setUniformMat4("u_Projection", camera.projectionMatrix());
        // The vertices are already in world coordinates, so the model matrix is the identity.
        program->setUniformMat4("u_Model", glm::mat4(1.0f));
    }
    ensureObjects(gl, array, buffer);
    array.Bind();
    buffer.Bind();
    setLayout(gl);
    // Sends only the vertices in use. Giving the buffer a new store each time lets the driver keep
    // the old one for a draw still in progress.
    gl.glBufferData(GL_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(buffer.count) * VertexBuffer::kVertexBytes,
                    buffer.data.get(), GL_DYNAMIC_DRAW);
    gl.glDrawArrays(mode, 0, static_cast<GLsizei>(buffer.count));
}

void setEnabled(QOpenGLFunctions_4_1_Core& gl, GLenum cap, GLboolean on)
{
    if (on)
        gl.glEnable(cap);
    else
        gl.glDisable(cap);
}

// Snapshot of the state that drawBatches changes. Call read before the first change and restore in
// the same context; a state newly changed in the drawing code has to be added to both.
struct SavedFlushState
{
    GLboolean depthTest = GL_FALSE, blend = GL_FALSE, cullFace = GL_FALSE;
    GLint program = 0, vertexArray = 0, arrayBuffer = 0;
    // Two elements, since the query may write a front and a back mode. The core profile sets both
    // faces together, so restoring the first is enough.
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    GLfloat lineWidth = 1.0f;
    GLboolean depthMask = GL_TRUE;
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLint blendEquationRgb = 0, blendEquationAlpha = 0;

    void read(QOpenGLFunctions_4_1_Core& gl)
    {
        depthTest = gl.glIsEnabled(GL_DEPTH_TEST);
        blend = gl.glIsEnabled(GL_BLEND);
        cullFace = gl.glIsEnabled(GL_CULL_FACE);
        gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        gl.glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        gl.glGetFloatv(GL_LINE_WIDTH, &lineWidth);
        gl.glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        gl.glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        gl.glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        gl.glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        gl.glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        gl.glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
        gl.glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
    }

    void restore(QOpenGLFunctions_4_1_Core& gl) const
    {
        RenderGl::setLineWidth(lineWidth);
        gl.glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonMode[0]));
        gl.glDepthMask(depthMask);
        gl.glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                               static_cast<GLenum>(blendSrcAlpha),
                               static_cast<GLenum>(blendDstAlpha));
        gl.glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb),
                                   static_cast<GLenum>(blendEquationAlpha));
        setEnabled(gl, GL_BLEND, blend);
        setEnabled(gl, GL_CULL_FACE, cullFace);
        setEnabled(gl, GL_DEPTH_TEST, depthTest);
        // The array buffer binding is not part of a vertex array object, so it needs restoring on
        // its own.
        gl.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        gl.glBindVertexArray(static_cast<GLuint>(vertexArray));
        gl.glUseProgram(static_cast<GLuint>(program));
    }
};

} // namespace

void drawBatches(const Camera* camera)
{
    QOpenGLFunctions_4_1_Core* gl = RenderGl::functions();
    VertexArray* lineArray = RenderCommand::s_LineVertexArray;
    VertexBuffer* lines = RenderCommand::s_LineVertexBuffer;
    VertexArray* triangleArray = RenderCommand::s_TriangleVertexArray;
    VertexBuffer* triangles = RenderCommand::s_TriangleVertexBuffer;
    // Returning here loses the frame's shapes, as Flush resets the counts all the same.
    if (!gl || !camera || !lineArray || !lines || !triangleArray || !triangles)
        return;
    QOpenGLContext* current = RenderGl::currentContext();
    // Vertex array objects are not shared between contexts, not even within a share group, so
    // names made elsewhere cannot be used here.
    if (batchContext() != current) {
        // Made in another context: that one frees them, this one makes its own.
        giveBack(gl, false, lineArray, lines);
        giveBack(gl, false, triangleArray, triangles);
        // Only after both giveBack calls, which read the old owner from this pointer.
        batchContext() = current;
    }

    SavedFlushState saved;
    // Has to come before use(), or the batch program would be saved as the one to return to.
    saved.read(*gl);
    ShaderProgram* program = RenderCommand::s_ShaderPositionColor;
    if (program && !program->use())
        program = nullptr;
    // Without the depth test the shapes show through the scene, and without culling the winding of
    // a triangle does not matter.
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_CULL_FACE);
    gl->glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour factors would give only 0.5.
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl->glBlendEquation(GL_FUNC_ADD);
    gl->glDepthMask(GL_TRUE);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // A program that did not build draws nothing.
    if (program) {
        drawBatch(*gl, program, *camera, *triangleArray, *triangles, GL_TRIANGLES);
        // The width is touched only when there are lines to draw; restore sets the old one again.
        if (lines->count > 0)
            RenderGl::setLineWidth(3.0f);
        drawBatch(*gl, program, *camera, *lineArray, *lines, GL_LINES);
    }
    // Reached without a usable program too, since the state above has been changed by then.
    saved.restore(*gl);
}

void releaseBatchObjects()
{
    QOpenGLContext* owner = batchContext();
    QOpenGLFunctions_4_1_Core* gl = RenderGl::functions();
    // Direct deletion needs the owner to be the current context; a name deleted in another one
    // could belong to a different object there.
    const bool own = gl && owner && RenderGl::currentContext() == owner;
    giveBack(gl, own, RenderCommand::s_LineVertexArray, RenderCommand::s_LineVertexBuffer);
    giveBack(gl, own, RenderCommand::s_TriangleVertexArray, RenderCommand::s_TriangleVertexBuffer);
    // Forgotten last, as giveBack still needs it. The next flush then sees a change of context and
    // records its own.
    batchContext() = nullptr;
}

} // namespace ImRender
