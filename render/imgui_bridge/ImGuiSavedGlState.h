#pragma once
// The GL state an overlay draw changes, read before it and put back after,
// so the overlay can run at the end of any paint.

#include <QtGui/qopengl.h>

class QOpenGLFunctions_4_1_Core;

namespace QtImGui {

struct ImGuiSavedGlState
{
    GLint activeTexture = 0, program = 0, texture = 0, arrayBuffer = 0, elementBuffer = 0,
          vertexArray = 0;
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLint blendEquationRgb = 0, blendEquationAlpha = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLint scissorBox[4] = {0, 0, 0, 0};
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    GLboolean blend = GL_FALSE, cullFace = GL_FALSE, depthTest = GL_FALSE, stencilTest = GL_FALSE,
              scissorTest = GL_FALSE;

    // Leaves texture unit 0 active.
    void read(QOpenGLFunctions_4_1_Core& gl);
    void restore(QOpenGLFunctions_4_1_Core& gl) const;
};

} // namespace QtImGui
