#pragma once
// The overlay's GL objects in the context that made them: one program with
// its two shaders, the vertex and index buffers, the vertex array and the
// font atlas texture, with the uniform and attribute locations.

#include <QtGui/qopengl.h>

class QOpenGLFunctions_4_1_Core;

namespace QtImGui {

struct ImGuiGlObjects
{
    GLuint fontTexture = 0;
    GLuint shader = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLint attribLocationTex = 0;
    GLint attribLocationProjMtx = 0;
    GLint attribLocationPosition = 0;
    GLint attribLocationUV = 0;
    GLint attribLocationColor = 0;
    GLuint vbo = 0;
    GLuint vao = 0;
    GLuint elements = 0;

    // Builds program, buffers, vertex array and the font texture of the
    // current ImGui context's atlas; the bindings it touches are put back.
    void create(QOpenGLFunctions_4_1_Core& gl);
    // The atlas as an RGBA texture; its name becomes the atlas's texture id.
    void createFontsTexture(QOpenGLFunctions_4_1_Core& gl);
    void destroy(QOpenGLFunctions_4_1_Core& gl);
    // Whether program, vertex array, both buffers and the texture are still
    // live GL objects of the current context.
    bool allValid(QOpenGLFunctions_4_1_Core& gl) const;
    // Points the attributes of the bound vertex array at the bound vertex
    // buffer (20-byte vertices: position, uv, normalised colour bytes).
    void specifyLayout(QOpenGLFunctions_4_1_Core& gl) const;
};

} // namespace QtImGui
