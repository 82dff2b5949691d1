/*
 * Gathers coloured vertices in two CPU buffers, one for lines and one for triangles, which Flush
 * hands to the GL side and then resets. Init has to come before any drawing: until then, and after
 * Release, the draw calls and Flush do nothing. The buffers and the shader are static, so all
 * producers share them and their shapes end up in the same flush.
 */
#include "render/gizmo/ImRender.h"

#include "render/core/ShaderProgram.h"
#include "render/gizmo/ImRenderFlushGl.h"

namespace ImRender {

glm::vec3 DrawOrigin(0.0f, 0.0f, 0.0f);
float DrawScale = 1.0f;

VertexArray* RenderCommand::s_LineVertexArray = nullptr;
VertexBuffer* RenderCommand::s_LineVertexBuffer = nullptr;
VertexArray* RenderCommand::s_TriangleVertexArray = nullptr;
VertexBuffer* RenderCommand::s_TriangleVertexBuffer = nullptr;
ShaderProgram* RenderCommand::s_ShaderPositionColor = nullptr;

namespace {

// Attribute locations 0 and 1 must match the pointers set up in the flush code, and the uniform
// names those it sets.
const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform mat4 u_Model;
out vec4 v_Color;
void main()
{
    v_Color = a_Color;
    gl_Position = u_Projection * u_View * u_Model * vec4(a_Position, 1.0);
}
)";

const char* const kFragmentSource = R"(#version 330 core
in vec4 v_Color;
layout(location = 0) out vec4 color;
void main()
{
    color = v_Color;
}
)";

} // namespace

void RenderCommand::Init()
{
    if (s_LineVertexBuffer)
        return; // one renderer per process
    s_LineVertexArray = new VertexArray;
    s_LineVertexBuffer = new VertexBuffer;
    s_LineVertexBuffer->Create(kLineVertices);
    s_TriangleVertexArray = new VertexArray;
    s_TriangleVertexBuffer = new VertexBuffer;
    s_TriangleVertexBuffer->Create(kTriangleVertices);
    // Built in the first context that draws with it.
    s_ShaderPositionColor = new ShaderProgram(kVertexSource, kFragmentSource, "");
}

void RenderCommand::Release()
{
    // Runs before the deletes because it reads the GL names out of these objects.
    releaseBatchObjects();
    delete s_LineVertexArray;
    delete s_LineVertexBuffer;
    delete s_TriangleVertexArray;
    delete s_TriangleVertexBuffer;
    delete s_ShaderPositionColor; // hands its program to its context's release list
    s_LineVertexArray = nullptr;
    s_LineVertexBuffer = nullptr;
    s_TriangleVertexArray = nullptr;
    s_TriangleVertexBuffer = nullptr;
    s_ShaderPositionColor = nullptr;
}

void RenderCommand::SetDrawScale(const glm::vec3& origin, float scale)
{
    DrawOrigin = origin;
    DrawScale = scale;
}

void RenderCommand::DrawLine(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color)
{
    // The line buffer stands for the whole renderer here: Init creates it and Release sets it back
    // to null.
    if (!s_LineVertexBuffer)
        return;
    s_LineVertexBuffer->AddVertex(a, color);
    s_LineVertexBuffer->AddVertex(b, color);
}

void RenderCommand::DrawTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                 const glm::vec4& color)
{
    if (!s_TriangleVertexBuffer)
        return;
    s_TriangleVertexBuffer->AddVertex(a, color);
    s_TriangleVertexBuffer->AddVertex(b, color);
    s_TriangleVertexBuffer->AddVertex(c, color);
}

void RenderCommand::DrawQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                             const glm::vec3& d, const glm::vec4& color)
{
    // The two triangles share the diagonal a-c. For the unit square (0,0), (1,0), (1,1), (0,1)
    // they are the lower right and the upper left half; corners given out of order would overlap
    // or leave a gap.
    DrawTriangle(a, b, c, color);
    DrawTriangle(c, d, a, color);
}

void RenderCommand::Flush(void* camera)
{
    if (!s_LineVertexBuffer || !s_TriangleVertexBuffer)
        return;
    // The cast from void* is unchecked, so the pointer has to come from a Camera*, not from
    // another type or a base pointer.
    if (s_LineVertexBuffer->count > 0 || s_TriangleVertexBuffer->count > 0)
        drawBatches(static_cast<const Camera*>(camera));
    // Reset whether or not anything was drawn, so a skipped frame does not pile its shapes onto
    // the next one.
    s_LineVertexBuffer->count = 0;
    s_TriangleVertexBuffer->count = 0;
}

} // namespace ImRender
