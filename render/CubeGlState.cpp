/*
 * Takes a snapshot of OpenGL state in the constructor and writes it back in restore, so that a
 * drawing pass can change that state in between. The constructor has to run before the first
 * change, since it reads whatever is current at that moment. Destruction restores nothing: each
 * way out of the pass has to call restore itself, with the same context current.
 */
#include "render/CubeGlState.h"

#include <QOpenGLFunctions_4_1_Core>

CubeGlState::CubeGlState(QOpenGLFunctions_4_1_Core* functions) : gl(functions)
{
    gl->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    // The 2D texture query answers for the active unit only, so unit 0 is made active for it and
    // the caller's unit, read one line earlier, is put back at once. Reading the unit after the
    // switch would store unit 0 instead.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &unitZeroTexture);
    gl->glActiveTexture(static_cast<GLenum>(activeUnit));
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    gl->glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    gl->glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    gl->glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    gl->glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    gl->glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    gl->glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    gl->glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
    gl->glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
    gl->glGetIntegerv(GL_CULL_FACE_MODE, &cullFaceMode);
    gl->glGetIntegerv(GL_FRONT_FACE, &frontFace);
    gl->glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    gl->glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    gl->glGetFloatv(GL_DEPTH_RANGE, depthRange);
    gl->glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
    gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    depthTest = gl->glIsEnabled(GL_DEPTH_TEST);
    scissorTest = gl->glIsEnabled(GL_SCISSOR_TEST);
    blend = gl->glIsEnabled(GL_BLEND);
    cullFace = gl->glIsEnabled(GL_CULL_FACE);
    stencilTest = gl->glIsEnabled(GL_STENCIL_TEST);
    polygonOffsetFill = gl->glIsEnabled(GL_POLYGON_OFFSET_FILL);
    polygonOffsetLine = gl->glIsEnabled(GL_POLYGON_OFFSET_LINE);
}

void CubeGlState::restore() const
{
    gl->glUseProgram(static_cast<GLuint>(program));
    gl->glBindVertexArray(static_cast<GLuint>(vertexArray));
    gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    // A bind goes to the active unit, so unit 0 is selected before its texture is bound. The
    // caller's unit follows last; otherwise later texture calls would land on unit 0.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(unitZeroTexture));
    gl->glActiveTexture(static_cast<GLenum>(activeUnit));
    gl->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    gl->glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    gl->glDepthFunc(static_cast<GLenum>(depthFunc));
    gl->glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
    gl->glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb),
                                static_cast<GLenum>(blendEquationAlpha));
    gl->glCullFace(static_cast<GLenum>(cullFaceMode));
    gl->glFrontFace(static_cast<GLenum>(frontFace));
    // The query fills two values, front and back, but a core profile accepts only
    // GL_FRONT_AND_BACK here and keeps both the same, so the first is enough.
    gl->glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonMode[0]));
    gl->glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    gl->glDepthRange(depthRange[0], depthRange[1]);
    gl->glClearDepth(depthClear);
    gl->glDepthMask(depthMask);
    const auto set = [this](GLenum cap, unsigned char on) {
        if (on)
            gl->glEnable(cap);
        else
            gl->glDisable(cap);
    };
    set(GL_DEPTH_TEST, depthTest);
    set(GL_SCISSOR_TEST, scissorTest);
    set(GL_BLEND, blend);
    set(GL_CULL_FACE, cullFace);
    set(GL_STENCIL_TEST, stencilTest);
    set(GL_POLYGON_OFFSET_FILL, polygonOffsetFill);
    set(GL_POLYGON_OFFSET_LINE, polygonOffsetLine);
}
