/*
 * Outlines triangles in three shader stages: the vertex stage supplies world positions, the
 * geometry stage orders each triangle's corners so that the strip skips the longest edge, and the
 * fragment stage discards or paints grey. The constructor calls generate() to install the program,
 * and apply() has to run before a draw to send the camera and dash values.
 */
#include "scene/CubeFacingWireframeMaterial.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"

namespace {

// Corners reach the geometry stage in world space, so edge lengths include the model matrix's
// scale. A triangle with sides 1, 1 and 1.41 loses the 1.41 edge, which on a box face is the
// diagonal. When no edge is strictly longest, the order 0, 1, 2 stays and edge 0-2 is left out.
const std::string kCubeFacingWireframeVertex = R"(
in vec3 position;
in vec3 normal;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
out vec3 vs_world;
out vec3 vs_normal;
out vec3 vs_vertPos;
flat out vec3 vs_startPos;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    vs_world = world.xyz;
    vs_normal = normal;
    gl_Position = projection * view * world;
    vs_vertPos = gl_Position.xyz / gl_Position.w;
    vs_startPos = vs_vertPos;
}
)";

// Two edges per triangle as one strip, leaving out the longest edge; the
// face normal (unnormalised) travels with every vertex.
const std::string kGeometry = R"(
layout(triangles) in;
layout(line_strip, max_vertices = 3) out;
in vec3 vs_world[];
in vec3 vs_normal[];
in vec3 vs_vertPos[];
flat in vec3 vs_startPos[];
out vec3 faceNormal;
out vec3 worldPos;
out vec3 vertPos;
flat out vec3 startPos;
out vec3 bary;
void main()
{
    vec3 p0 = vs_world[0];
    vec3 p1 = vs_world[1];
    vec3 p2 = vs_world[2];
    vec3 n = cross(p0 - p1, p2 - p1);
    float l01 = length(p0 - p1);
    float l12 = length(p1 - p2);
    float l02 = length(p0 - p2);
    ivec3 order = ivec3(0, 1, 2);
    if (l01 > l12 && l01 > l02)
        order = ivec3(1, 2, 0);
    else if (l12 > l01 && l12 > l02)
        order = ivec3(2, 0, 1);
    for (int k = 0; k < 3; ++k) {
        int i = order[k];
        gl_Position = gl_in[i].gl_Position;
        faceNormal = n;
        worldPos = vs_world[i];
        vertPos = vs_vertPos[i];
        startPos = vs_startPos[i];
        bary = vec3(k == 0 ? 1.0 : 0.0, k == 1 ? 1.0 : 0.0, k == 2 ? 1.0 : 0.0);
        EmitVertex();
    }
    EndPrimitive();
}
)";

// The geometry stage's cross(p0 - p1, p2 - p1) points inward when a triangle winds
// counter-clockwise seen from outside. A negative dot product with the viewing direction therefore
// marks a triangle turned away, despite the name `facing`. Meshes drawn with this material need
// that winding, or the near edges vanish instead.
const std::string kCubeFacingWireframeFragment = R"(
in vec3 faceNormal;
in vec3 worldPos;
in vec3 vertPos;
flat in vec3 startPos;
in vec3 bary;
uniform vec3 eyedir;
uniform vec3 diffuse;
uniform int u_dotted;
uniform vec2 u_resolution;
uniform float u_dashSize;
uniform float u_gapSize;
out vec4 color;
void main()
{
    bool facing = dot(eyedir, faceNormal) < 0.0;
    if (facing && u_dotted > 0)
        discard;
    color = vec4(0.529, 0.529, 0.529, 1.0);
}
)";

} // namespace

CubeFacingWireframeMaterial::CubeFacingWireframeMaterial(const glm::vec3& colour, float width)
    : Material(NoProgram{}), lineWidth(width), lineColor(colour)
{
    currentColor = colour;
    // The base starts with NoProgram, so the program has to be installed here. The qualified call
    // names the version that runs, since virtual dispatch in a constructor does not reach a
    // further derived class.
    CubeFacingWireframeMaterial::generate();
    name = "CubeFacingMaterial";
    RenderGl::setLineWidth(lineWidth);
}

void CubeFacingWireframeMaterial::generate()
{
    // GLSL wants its version directive ahead of other code and the strings above carry none, hence
    // kVersion first in each. The geometry source goes last, although that stage runs before the
    // fragment stage.
    setProgram(ShaderSnippets::kVersion + kCubeFacingWireframeVertex,
               ShaderSnippets::kVersion + kCubeFacingWireframeFragment,
               ShaderSnippets::kVersion + kGeometry);
}

void CubeFacingWireframeMaterial::apply(Camera* camera)
{
    if (!useProgramWithLineWidth(lineWidth))
        return;
    setCameraUniforms(camera);
    // Points from the eye to the target and stays unnormalised, because the shader uses only the
    // sign of the dot product.
    if (camera)
        program->setUniformVec3("eyedir", camera->target - camera->eye);
    setDiffuseUniform();
    setDashUniforms(dotted, dashSize, gapSize);
    if (dotted && camera)
        program->setUniformVec2("u_resolution",
                                glm::vec2(camera->viewportWidth, camera->viewportHeight));
}

Material* CubeFacingWireframeMaterial::clone()
{
    auto* copy = new CubeFacingWireframeMaterial(lineColor, lineWidth);
    copyBaseTo(*copy);
    // The constructor took just colour and width; a field added to this class needs its own line
    // here.
    copy->resolution = resolution;
    copy->lineFlags = lineFlags;
    copy->spareFlag = spareFlag;
    copy->dotted = dotted;
    copy->dashSize = dashSize;
    copy->gapSize = gapSize;
    return copy;
}
