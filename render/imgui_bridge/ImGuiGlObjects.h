#pragma once
// The overlay's GL objects in one context, and the draw of one frame's draw
// data with the GL state the draw changes put back afterwards.

#include <QtGui/qopengl.h>

struct ImDrawData;
class QOpenGLFunctions_4_1_Core;

namespace QtImGui {

struct ImGuiGlObjects
{
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint fontTexture = 0;
    GLint projectionLocation = -1;
    GLint textureLocation = -1;

    // Builds the program, buffers and the font atlas texture of the current
    // ImGui context. False (with nothing left behind) when the program does
    // not build.
    bool create(QOpenGLFunctions_4_1_Core& gl);
    void destroy(QOpenGLFunctions_4_1_Core& gl);

    // Draws `data` into the bound draw framebuffer; the state it changes
    // (program, buffers, texture, blending, culling, depth, stencil, scissor,
    // viewport, polygon mode) is restored before it returns.
    void draw(QOpenGLFunctions_4_1_Core& gl, const ImDrawData& data);
};

} // namespace QtImGui
