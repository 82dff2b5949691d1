#pragma once
// The bridge's diagnostic lines ("[ImGuiDiagnostic][...]"), built from facts
// read by the renderer, so their text is fixed in one place.

#include <QtGui/qopengl.h>

#include <string>

namespace QtImGui {

// What the bound vertex array says of one attribute (all zero for a
// negative location).
struct VertexAttribFacts
{
    GLint attribute = -1;
    GLint buffer = 0;
    GLint enabled = 0;
    GLint size = 0;
    GLint type = 0;
    GLint normalized = 0;
    GLint stride = 0;
    GLint divisor = 0;
};

// Position and UV: two floats, not normalised, stride 20 in `vbo`; Color:
// four normalised unsigned bytes, stride 20 in the same buffer; all enabled,
// divisor 0, at non-negative locations.
bool vertexLayoutAsExpected(const VertexAttribFacts& position, const VertexAttribFacts& uv,
                            const VertexAttribFacts& color, GLuint vbo);

std::string vaoLayoutRepairedLine(GLuint vao, const VertexAttribFacts& position,
                                  const VertexAttribFacts& uv, const VertexAttribFacts& color);

std::string backendSkippedLine(const char* stage, const void* glContext, const void* imguiContext);

struct BackendFacts
{
    const void* context = nullptr;
    GLuint shader = 0, vao = 0, vbo = 0, elements = 0, fontTexture = 0;
    bool shaderValid = false, vaoValid = false, vboValid = false, elementsValid = false,
         fontTextureValid = false;
    GLint fontWidth = 0, fontHeight = 0, fontInternalFormat = 0;
    GLint drawFramebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
};

std::string backendStateLine(const char* stage, const BackendFacts& facts);

} // namespace QtImGui
