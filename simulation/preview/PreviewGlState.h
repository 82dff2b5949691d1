#pragma once
// The OpenGL state the tri-dexel preview changes while drawing, saved
// before a frame and put back after it, also when the frame failed.

#include <QOpenGLFunctions_4_1_Core>

namespace cutsim {

struct PreviewGlState
{
    GLint program = 0;
    GLint vertexArray = 0;
    GLint arrayBuffer = 0;
    GLint texture2d[4] = {0, 0, 0, 0}; // units 0, 1 and 3 (2 unused)
    GLint bufferTexture2 = 0;          // the buffer texture of unit 2
    GLint textureBuffer = 0;           // the buffer bound to GL_TEXTURE_BUFFER
    GLint activeTexture = GL_TEXTURE0;
    GLint drawFramebuffer = 0;
    GLint readFramebuffer = 0;
    GLint renderbuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLboolean scissorTest = GL_FALSE;
    GLint blendSrcRgb = GL_ONE;
    GLint blendDstRgb = GL_ZERO;
    GLint blendSrcAlpha = GL_ONE;
    GLint blendDstAlpha = GL_ZERO;
    GLint blendEquationRgb = GL_FUNC_ADD;
    GLint blendEquationAlpha = GL_FUNC_ADD;
    GLint unpackAlignment = 4;
    GLint depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    GLboolean depthTest = GL_FALSE;
    GLboolean cullFace = GL_FALSE;
    GLboolean blend = GL_FALSE;
};

PreviewGlState savePreviewGlState(QOpenGLFunctions_4_1_Core& gl);
void restorePreviewGlState(QOpenGLFunctions_4_1_Core& gl, const PreviewGlState& state);

// The pixel-unpack state that uploads reset and put back.
struct PixelUnpackState
{
    GLint buffer = 0;
    GLint alignment = 4;
    GLint rowLength = 0;
    GLint skipRows = 0;
    GLint skipPixels = 0;
};

// Saves the unpack state and sets it to (no buffer, 1, 0, 0, 0).
PixelUnpackState resetPixelUnpack(QOpenGLFunctions_4_1_Core& gl);
void restorePixelUnpack(QOpenGLFunctions_4_1_Core& gl, const PixelUnpackState& state);

} // namespace cutsim
