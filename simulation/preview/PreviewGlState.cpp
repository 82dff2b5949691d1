/*
 * Takes snapshots of OpenGL state and puts them back, so that the host's own drawing can go on
 * after a preview frame. One pair of functions brackets a whole frame, the other a single pixel
 * upload within it. Snapshots are returned by value and nothing is kept here, so the pairs can
 * nest; both cover the unpack alignment, so the inner one must be restored first. They hold object
 * names only and own no object. The context must be current, and the same for both halves of a
 * pair.
 */
#include "simulation/preview/PreviewGlState.h"

namespace cutsim {

namespace {

// Turns a flag read with glIsEnabled back into the matching enable or disable call.
void setSwitch(QOpenGLFunctions_4_1_Core& gl, GLenum cap, GLboolean on)
{
    if (on) {
        gl.glEnable(cap);
    } else {
        gl.glDisable(cap);
    }
}

} // namespace

// Only reads state, apart from switching the active texture unit, which it puts back before
// returning. State that the drawing code starts to change must be added here and in the restore,
// or it leaks to the host.
PreviewGlState savePreviewGlState(QOpenGLFunctions_4_1_Core& gl)
{
    PreviewGlState s;
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArray);
    gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
    // Must be read before the loop below, which changes it.
    gl.glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
    // Bindings belong to a unit, so each is made active to be read. Unit 2 carries a buffer
    // texture and is read separately; its slot in texture2d stays 0.
    for (const int unit : {0, 1, 3}) {
        gl.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture2d[unit]);
    }
    gl.glActiveTexture(GL_TEXTURE2);
    gl.glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &s.bufferTexture2);
    gl.glActiveTexture(static_cast<GLenum>(s.activeTexture));
    // The buffer on the general GL_TEXTURE_BUFFER target is separate from the buffer texture bound
    // to unit 2, so both are recorded.
    gl.glGetIntegerv(GL_TEXTURE_BUFFER, &s.textureBuffer);
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.drawFramebuffer);
    gl.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s.readFramebuffer);
    gl.glGetIntegerv(GL_RENDERBUFFER_BINDING, &s.renderbuffer);
    gl.glGetIntegerv(GL_VIEWPORT, s.viewport);
    s.scissorTest = gl.glIsEnabled(GL_SCISSOR_TEST);
    gl.glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrcRgb);
    gl.glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDstRgb);
    gl.glGetIntegerv(GL_BLEND_SRC_ALPHA, &s.blendSrcAlpha);
    gl.glGetIntegerv(GL_BLEND_DST_ALPHA, &s.blendDstAlpha);
    gl.glGetIntegerv(GL_BLEND_EQUATION_RGB, &s.blendEquationRgb);
    gl.glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &s.blendEquationAlpha);
    gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.unpackAlignment);
    gl.glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    gl.glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    s.depthTest = gl.glIsEnabled(GL_DEPTH_TEST);
    s.cullFace = gl.glIsEnabled(GL_CULL_FACE);
    s.blend = gl.glIsEnabled(GL_BLEND);
    return s;
}

void restorePreviewGlState(QOpenGLFunctions_4_1_Core& gl, const PreviewGlState& s)
{
    gl.glUseProgram(static_cast<GLuint>(s.program));
    // The index buffer binding is part of the vertex array and returns with it; the array buffer
    // binding is not, so it is set on its own.
    gl.glBindVertexArray(static_cast<GLuint>(s.vertexArray));
    gl.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(s.arrayBuffer));
    for (const int unit : {0, 1, 3}) {
        gl.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.texture2d[unit]));
    }
    gl.glActiveTexture(GL_TEXTURE2);
    gl.glBindTexture(GL_TEXTURE_BUFFER, static_cast<GLuint>(s.bufferTexture2));
    gl.glBindBuffer(GL_TEXTURE_BUFFER, static_cast<GLuint>(s.textureBuffer));
    // Comes after all per-unit bindings, since those move the active unit.
    gl.glActiveTexture(static_cast<GLenum>(s.activeTexture));
    // Draw and read targets are restored apart, because binding GL_FRAMEBUFFER would set both to
    // one object.
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(s.drawFramebuffer));
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(s.readFramebuffer));
    gl.glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(s.renderbuffer));
    gl.glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    setSwitch(gl, GL_SCISSOR_TEST, s.scissorTest);
    gl.glBlendFuncSeparate(static_cast<GLenum>(s.blendSrcRgb), static_cast<GLenum>(s.blendDstRgb),
                           static_cast<GLenum>(s.blendSrcAlpha),
                           static_cast<GLenum>(s.blendDstAlpha));
    gl.glBlendEquationSeparate(static_cast<GLenum>(s.blendEquationRgb),
                               static_cast<GLenum>(s.blendEquationAlpha));
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, s.unpackAlignment);
    gl.glDepthFunc(static_cast<GLenum>(s.depthFunc));
    gl.glDepthMask(s.depthMask);
    setSwitch(gl, GL_DEPTH_TEST, s.depthTest);
    setSwitch(gl, GL_CULL_FACE, s.cullFace);
    setSwitch(gl, GL_BLEND, s.blend);
}

// While an unpack buffer is bound, OpenGL takes an upload's data pointer as an offset into it, so
// the buffer is unbound. Alignment 1 and row length 0 describe tightly packed rows: a row of 3
// one-byte pixels takes 3 bytes, where alignment 4 would step by 4.
PixelUnpackState resetPixelUnpack(QOpenGLFunctions_4_1_Core& gl)
{
    PixelUnpackState s;
    gl.glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &s.buffer);
    gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.alignment);
    gl.glGetIntegerv(GL_UNPACK_ROW_LENGTH, &s.rowLength);
    gl.glGetIntegerv(GL_UNPACK_SKIP_ROWS, &s.skipRows);
    gl.glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &s.skipPixels);
    gl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    gl.glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    return s;
}

// Call it once the upload is done, with the value its matching resetPixelUnpack returned.
void restorePixelUnpack(QOpenGLFunctions_4_1_Core& gl, const PixelUnpackState& s)
{
    gl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(s.buffer));
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, s.alignment);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, s.rowLength);
    gl.glPixelStorei(GL_UNPACK_SKIP_ROWS, s.skipRows);
    gl.glPixelStorei(GL_UNPACK_SKIP_PIXELS, s.skipPixels);
}

} // namespace cutsim
