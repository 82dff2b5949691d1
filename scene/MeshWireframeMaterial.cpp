/*
 * Supplies the three shader stages that draw triangle edges and sets their uniforms in apply().
 * The vertex stage hands on world-space positions, so edge lengths are compared after the model
 * matrix and a non-uniform scale can change which edge is longest. The fragment stage turns the
 * smallest barycentric component into alpha.
 */
#include "scene/MeshWireframeMaterial.h"

#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"

namespace {

const std::string kMeshWireframeVertex = R"(
in vec3 position;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
out vec3 vs_pos;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    vs_pos = world.xyz;
    gl_Position = projection * view * world;
}
)";

// The longest edge lies opposite the vertex whose component is hidden; that
// component never gets near 0, so the edge is not drawn.
const std::string kGeometry = R"(
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
in vec3 vs_pos[];
out vec3 bary;
void main()
{
    float l01 = length(vs_pos[0] - vs_pos[1]);
    float l12 = length(vs_pos[1] - vs_pos[2]);
    float l02 = length(vs_pos[0] - vs_pos[2]);
    vec3 hidden = vec3(0.0, 1.0, 0.0);
    if (l01 > l12 && l01 > l02)
        hidden = vec3(0.0, 0.0, 1.0);
    else if (l12 > l01 && l12 > l02)
        hidden = vec3(1.0, 0.0, 0.0);
    gl_Position = gl_in[0].gl_Position;
    bary = vec3(1.0, 0.0, 0.0) + hidden;
    EmitVertex();
    gl_Position = gl_in[1].gl_Position;
    bary = vec3(0.0, 1.0, 0.0) + hidden;
    EmitVertex();
    gl_Position = gl_in[2].gl_Position;
    bary = vec3(0.0, 0.0, 1.0) + hidden;
    EmitVertex();
    EndPrimitive();
}
)";

// fwidth() is the change from pixel to pixel, which ties the line width to the screen rather than
// to the triangle's size. On a front face alpha reaches 0 where e is 1.3 * 9 = 11.7 times that
// change; on a back face thickness drops to 0 at the end of each sixteenth, leaving a gap.
const std::string kMeshWireframeFragment = R"(
in vec3 bary;
uniform vec3 diffuse;
out vec4 color;
void main()
{
    float thickness = 1.3;
    if (!gl_FrontFacing) {
        float along = max(bary.x, bary.y);
        float pattern = fract((along + 1.0 / 16.0) * 16.0);
        float delta = fwidth(pattern);
        thickness = 1.0 - smoothstep(1.0 - 5.0 * delta, 1.0, pattern);
    }
    float e = min(min(bary.x, bary.y), bary.z);
    float delta2 = fwidth(e) * (gl_FrontFacing ? 9.0 : 4.0);
    float threshold = thickness * delta2;
    float t = 1.0 - smoothstep(threshold - 2.0 * delta2, threshold, e);
    color = vec4(1.0, 1.0, 1.0, t);
}
)";

} // namespace

MeshWireframeMaterial::MeshWireframeMaterial(const glm::vec3& colour, float width)
    : Material(NoProgram{}), lineWidth(width), lineColor(colour)
{
    currentColor = colour;
    // The base was built with NoProgram, so the program comes from here.
    MeshWireframeMaterial::generate();
    name = "MeshLineMaterial";
    RenderGl::setLineWidth(lineWidth);
}

void MeshWireframeMaterial::generate()
{
    setProgram(ShaderSnippets::kVersion + kMeshWireframeVertex,
               ShaderSnippets::kVersion + kMeshWireframeFragment,
               ShaderSnippets::kVersion + kGeometry);
}

void MeshWireframeMaterial::apply(Camera* camera)
{
    if (!useProgramWithLineWidth(lineWidth))
        return;
    setCameraUniforms(camera);
    setDiffuseUniform();
}

Material* MeshWireframeMaterial::clone()
{
    // The constructor generates the copy's own program; fields it does not take are copied by hand
    // below, so a new one needs a line here.
    auto* copy = new MeshWireframeMaterial(lineColor, lineWidth);
    copyBaseTo(*copy);
    copy->resolution = resolution;
    copy->lineFlags = lineFlags;
    copy->spareFlag = spareFlag;
    return copy;
}
