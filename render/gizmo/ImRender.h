#pragma once
// The immediate-mode batch renderer: coloured lines, triangles and quads in
// world coordinates, collected while a frame is built and drawn at once over
// the finished scene (no depth test, no culling, alpha blending), triangles
// first so lines lie over filled shapes. One renderer per process; main
// thread only.
//
// CPU first: Init() allocates only the staging arrays and needs no context;
// the GL objects come at the first Flush, in the context that draws, and
// Release() deletes them (directly with that context current, otherwise
// through its deferred-release list).

#include "render/gizmo/ImRenderVertexArray.h"
#include "render/gizmo/ImRenderVertexBuffer.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class ShaderProgram;

namespace ImRender {

// Stored by SetDrawScale for the producers; no vertex or matrix uses them.
extern glm::vec3 DrawOrigin;
extern float DrawScale;

struct RenderCommand
{
    static constexpr int kLineVertices = 10000;     // 5 000 lines
    static constexpr int kTriangleVertices = 30000; // 10 000 triangles

    static void Init();
    static void Release();
    static void SetDrawScale(const glm::vec3& origin, float scale);
    static void DrawLine(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color);
    static void DrawTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                             const glm::vec4& color);
    // Corners in order along the quad's edge: triangles a-b-c and c-d-a.
    static void DrawQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                         const glm::vec3& d, const glm::vec4& color);
    // Draws both batches with the view's `Camera` and empties them; without
    // a context (or a camera) the batches are only emptied. An empty frame
    // makes no GL call.
    static void Flush(void* camera);

    // Null before Init and after Release.
    static VertexArray* s_LineVertexArray;
    static VertexBuffer* s_LineVertexBuffer;
    static VertexArray* s_TriangleVertexArray;
    static VertexBuffer* s_TriangleVertexBuffer;
    static ShaderProgram* s_ShaderPositionColor;
};

} // namespace ImRender
