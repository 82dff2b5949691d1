/*
 * Draws line segments as thin quads, optionally textured and dashed. The vertex stage projects the
 * points, the geometry stage widens each segment, and the fragment stage applies colour, texture
 * and dashes. apply makes the program current first, because the uniforms and the texture unit
 * depend on it.
 */
#include "render/core/MeshBasicLineMaterial.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

namespace {

const std::string kMeshBasicLineVertex = R"(#version 330 core
in vec3 position;
in vec3 normal;
in vec2 uv;
in float distance;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
out VertexData {
    vec3 fg_pos;
    vec3 fg_normal;
    vec2 fg_uv;
    float dist;
} vs_out;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    vs_out.fg_pos = (view * world).xyz;
    vs_out.fg_normal = normal;
    vs_out.fg_uv = uv;
    vs_out.dist = distance;
    gl_Position = projection * view * world;
}
)";

// The offset is added in clip space before the division by w, so under perspective distant lines
// look thinner. For a width of 1.2 each side moves by 1.2 * 0.5 * 0.002 = 0.0012.
const std::string kGeometry = R"(#version 330 core
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;
in VertexData {
    vec3 fg_pos;
    vec3 fg_normal;
    vec2 fg_uv;
    float dist;
} gs_in[];
out VertexData {
    vec3 fg_pos;
    vec3 fg_normal;
    vec2 fg_uv;
    float dist;
} gs_out;
uniform float line_width;
void emitEnd(int i, vec3 offset)
{
    gs_out.fg_pos = gs_in[i].fg_pos;
    gs_out.fg_normal = gs_in[i].fg_normal;
    gs_out.fg_uv = gs_in[i].fg_uv;
    gs_out.dist = gs_in[i].dist;
    gl_Position = gl_in[i].gl_Position + vec4(offset, 0.0);
    EmitVertex();
}
void main()
{
    vec3 dir = normalize((gl_in[1].gl_Position - gl_in[0].gl_Position).xyz);
    vec3 n = normalize(vec3(dir.y, -dir.x, 0.0));
    vec3 offset = n * line_width * 0.5 * 0.002;
    emitEnd(0, offset);
    emitEnd(0, -offset);
    emitEnd(1, offset);
    emitEnd(1, -offset);
    EndPrimitive();
}
)";

const std::string kMeshBasicLineFragment = R"(#version 330 core
in VertexData {
    vec3 fg_pos;
    vec3 fg_normal;
    vec2 fg_uv;
    float dist;
} fs_in;
uniform vec3 diffuse;
uniform int use_tex;
uniform sampler2D diffuse_map;
uniform int u_dotted;
uniform float u_dashSize;
uniform float u_gapSize;
out vec4 color;
void main()
{
    vec4 k = vec4(diffuse, 1.0);
    if (use_tex > 0) {
        vec4 t = texture(diffuse_map, fs_in.fg_uv);
        if (t.a < 0.0001)
            discard;
        k *= t;
    }
    if (u_dotted > 0) {
        float period = u_dashSize + u_gapSize;
        if (fract(fs_in.dist / period) > u_dashSize / period)
            discard;
    }
    color = k;
}
)";

} // namespace

MeshBasicLineMaterial::MeshBasicLineMaterial(const glm::vec3& colour,
                                             const std::string& texturePath, bool deferGenerate)
    : ScreenDashedMaterial("MeshBasicLineMaterial", colour, texturePath, 1.2f)
{
    // clone defers this step and calls generate itself once the fields are copied.
    if (!deferGenerate)
        MeshBasicLineMaterial::generate();
}

void MeshBasicLineMaterial::generate()
{
    setProgram(kMeshBasicLineVertex, kMeshBasicLineFragment, kGeometry);
}

void MeshBasicLineMaterial::apply(Camera* camera)
{
    // Stored before the program check, so it is updated even when nothing can be drawn. The
    // pointer is borrowed, not owned.
    lastCamera = camera;
    if (!useProgram())
        return;
    RenderGl::setLineWidth(lineWidth);
    setCameraUniforms(camera);
    program->setUniformF("line_width", lineWidth);
    setDiffuseUniform();
    setDiffuseTexture(texture);
    setDashUniforms(dotted, dashSize, gapSize);
}

void MeshBasicLineMaterial::copyLineFieldsTo(MeshBasicLineMaterial& other) const
{
    copyDashFieldsTo(other);
    other.drawOnTop = drawOnTop;
}

Material* MeshBasicLineMaterial::clone()
{
    auto* copy = new MeshBasicLineMaterial(color, std::string(), true);
    copyLineFieldsTo(*copy);
    copy->generate();
    return copy;
}
