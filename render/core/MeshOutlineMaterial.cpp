/*
 * Projects a mesh, shifts the result across the screen and fills it with one unlit colour. `apply`
 * makes the program current and then uploads the fields that the two shader texts read.
 */
#include "render/core/MeshOutlineMaterial.h"

#include "render/core/ShaderProgram.h"

namespace {

// The offset is in normalised device coordinates. Multiplying it by `p.w` cancels the later
// perspective divide, so the shift is the same at every depth: 0.1 moves a vertex by 5% of the
// viewport width, near or far.
const std::string kMeshOutlineVertex = R"(
in vec3 position;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform vec2 u_screen_offset;
void main()
{
    vec4 p = projection * view * model * vec4(position, 1.0);
    p.xy += u_screen_offset * p.w;
    gl_Position = p;
}
)";

const std::string kMeshOutlineFragment = R"(
uniform vec3 u_outline_color;
uniform float u_outline_alpha;
out vec4 FragColor;
void main()
{
    FragColor = vec4(u_outline_color, u_outline_alpha);
}
)";

} // namespace

// Its name stays the base name "Material".
MeshOutlineMaterial::MeshOutlineMaterial()
    : Material("Material", versionedTexts(kMeshOutlineVertex, kMeshOutlineFragment))
{
}

void MeshOutlineMaterial::apply(Camera* camera)
{
    if (!useProgram())
        return;
    program->setUniformVec2("u_screen_offset", screenOffset);
    program->setUniformVec3("u_outline_color", outlineColor);
    program->setUniformF("u_outline_alpha", outlineAlpha);
    setCameraUniforms(camera);
}

Material* MeshOutlineMaterial::clone()
{
    // A field added to this class needs its own line here, or a clone starts from that field's
    // default.
    auto* copy = cloneBase<MeshOutlineMaterial>();
    copy->screenOffset = screenOffset;
    copy->outlineColor = outlineColor;
    copy->outlineAlpha = outlineAlpha;
    return copy;
}
