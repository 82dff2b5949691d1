/*
 * Formats the overlay's diagnostic lines and judges whether vertex attributes match the overlay's
 * 20-byte vertex. It makes no GL calls: the caller gathers the facts into plain structs, and the
 * line functions return text ending in a newline without writing it anywhere.
 */
#include "render/imgui_bridge/ImGuiDiagnostics.h"

#include <locale>
#include <sstream>

namespace QtImGui {

namespace {

std::ostringstream lineStream()
{
    std::ostringstream out;
    // The classic locale has no digit grouping, so a buffer name of 12345 cannot come out as
    // 12,345 under another global locale.
    out.imbue(std::locale::classic());
    return out;
}

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}

const char* stageText(const char* stage)
{
    // Streaming a null character pointer is undefined behaviour, so null gets a word of its own.
    return stage ? stage : "unknown";
}

void writeAttrib(std::ostringstream& out, const char* name, const VertexAttribFacts& f)
{
    // Types and flags are printed as raw GL integers: GL_FLOAT appears as 5126.
    out << ' ' << name << "={attribute=" << f.attribute << ",buffer=" << f.buffer
        << ",enabled=" << f.enabled << ",size=" << f.size << ",type=" << f.type
        << ",normalized=" << f.normalized << ",stride=" << f.stride << ",divisor=" << f.divisor
        << '}';
}

bool floatPairIn(const VertexAttribFacts& f, GLuint vbo)
{
    // The stride of 20 is two float pairs and four colour bytes, 8 + 8 + 4. A negative location
    // fails at once.
    return f.attribute >= 0 && f.enabled && f.buffer == static_cast<GLint>(vbo) && f.size == 2 &&
           f.type == GL_FLOAT && f.stride == 20 && !f.normalized && f.divisor == 0;
}

} // namespace

bool vertexLayoutAsExpected(const VertexAttribFacts& position, const VertexAttribFacts& uv,
                            const VertexAttribFacts& color, GLuint vbo)
{
    // Comparing the colour's buffer with the position's is enough, because the first test has
    // already tied the position to `vbo`.
    return floatPairIn(position, vbo) && floatPairIn(uv, vbo) && color.attribute >= 0 &&
           color.enabled && color.buffer == position.buffer && color.size == 4 &&
           color.type == GL_UNSIGNED_BYTE && color.stride == 20 && color.divisor == 0 &&
           color.normalized;
}

std::string vaoLayoutRepairedLine(GLuint vao, const VertexAttribFacts& position,
                                  const VertexAttribFacts& uv, const VertexAttribFacts& color)
{
    std::ostringstream out = lineStream();
    out << "[ImGuiDiagnostic][vao-layout-repaired] vao=" << vao;
    writeAttrib(out, "position", position);
    writeAttrib(out, "uv", uv);
    writeAttrib(out, "color", color);
    out << '\n';
    return out.str();
}

std::string backendSkippedLine(const char* stage, const void* glContext, const void* imguiContext)
{
    std::ostringstream out = lineStream();
    // The contexts are printed as addresses and never dereferenced, so null is acceptable for
    // both.
    out << "[ImGuiDiagnostic][backend-state] stage=" << stageText(stage)
        << " skipped=yes context=" << glContext << " imguiContext=" << imguiContext << '\n';
    return out.str();
}

std::string backendStateLine(const char* stage, const BackendFacts& f)
{
    std::ostringstream out = lineStream();
    // Each field is printed even when its object is invalid, so lines from different stages can be
    // compared field by field.
    out << "[ImGuiDiagnostic][backend-state] stage=" << stageText(stage) << " context=" << f.context
        << " shader=" << f.shader << " shaderValid=" << yesNo(f.shaderValid) << " vao=" << f.vao
        << " vaoValid=" << yesNo(f.vaoValid) << " vbo=" << f.vbo
        << " vboValid=" << yesNo(f.vboValid) << " elements=" << f.elements
        << " elementsValid=" << yesNo(f.elementsValid) << " fontTexture=" << f.fontTexture
        << " fontTextureValid=" << yesNo(f.fontTextureValid) << " fontStorage=" << f.fontWidth
        << 'x' << f.fontHeight << " fontInternalFormat=" << f.fontInternalFormat
        << " drawFramebuffer=" << f.drawFramebuffer << " viewport=[" << f.viewport[0] << ','
        << f.viewport[1] << ',' << f.viewport[2] << ',' << f.viewport[3] << "]\n";
    return out.str();
}

} // namespace QtImGui
