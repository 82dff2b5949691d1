/*
 * Copies the GL state an overlay draw disturbs into members and later writes it back. read() must
 * run before the draw changes anything, and restore() after it in the same context. The two mirror
 * each other, so a draw that changes further state needs an entry in both.
 */
#include "render/imgui_bridge/ImGuiSavedGlState.h"

#include <QOpenGLFunctions_4_1_Core>

namespace QtImGui {

namespace {

void setEnabled(QOpenGLFunctions_4_1_Core& gl, GLenum cap, GLboolean on)
{
    if (on)
        gl.glEnable(cap);
    else
        gl.glDisable(cap);
}

} // namespace

// Leaves texture unit 0 active, because the texture binding saved is that unit's. If the caller
// had unit 3 active with texture 7 on unit 0, it saves unit 3 and texture 7.
void ImGuiSavedGlState::read(QOpenGLFunctions_4_1_Core& gl)
{
    gl.glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    gl.glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    gl.glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    gl.glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    gl.glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    gl.glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    gl.glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
    gl.glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    gl.glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    // The scene may be drawn as wireframe; the overlay always fills.
    gl.glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    blend = gl.glIsEnabled(GL_BLEND);
    cullFace = gl.glIsEnabled(GL_CULL_FACE);
    depthTest = gl.glIsEnabled(GL_DEPTH_TEST);
    stencilTest = gl.glIsEnabled(GL_STENCIL_TEST);
    scissorTest = gl.glIsEnabled(GL_SCISSOR_TEST);
}

// Expects unit 0 still active from read(): the texture is bound there first, and only then is the
// caller's unit selected. In the other order, texture 7 of the example would land on unit 3.
void ImGuiSavedGlState::restore(QOpenGLFunctions_4_1_Core& gl) const
{
    gl.glUseProgram(static_cast<GLuint>(program));
    gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    gl.glActiveTexture(static_cast<GLenum>(activeTexture));
    gl.glBindVertexArray(static_cast<GLuint>(vertexArray));
    gl.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    // The element buffer binding belongs to the vertex array just restored.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBuffer));
    gl.glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb),
                               static_cast<GLenum>(blendEquationAlpha));
    gl.glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                           static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
    // Each switch is set explicitly on or off, since the draw may have changed it in either
    // direction.
    setEnabled(gl, GL_BLEND, blend);
    setEnabled(gl, GL_CULL_FACE, cullFace);
    setEnabled(gl, GL_DEPTH_TEST, depthTest);
    setEnabled(gl, GL_STENCIL_TEST, stencilTest);
    setEnabled(gl, GL_SCISSOR_TEST, scissorTest);
    // Core profile GL accepts a mode only for both faces together, so the first saved value serves
    // for both.
    gl.glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonMode[0]));
    gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    gl.glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
}

} // namespace QtImGui
