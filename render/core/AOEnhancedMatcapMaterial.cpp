/*
 * Shades a mesh with a light at the eye, darkened by per-vertex occlusion. The vertex stage passes
 * view-space position and normal to the fragment stage, along with the position in the stock's
 * local space for clipping. The constructor sets program and matcap texture once; each apply then
 * sends the strength and binds the texture.
 */
#include "render/core/AOEnhancedMatcapMaterial.h"

#include "render/core/RenderDataPath.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"
#include "render/core/TextureManager.h"

namespace {

const std::string kAOEnhancedMatcapVertex = R"(
in vec3 position;
in vec3 normal;
in vec2 uv;
in float ao;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform mat4 u_stock_world_to_local;
out vec3 stock_local_pos;
out vec3 fg_normal;
out vec3 fg_pos;
out vec2 fg_uv;
out float fg_ao;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    stock_local_pos = (u_stock_world_to_local * world).xyz;
    fg_normal = mat3(view * model) * normal;
    fg_pos = (view * world).xyz;
    fg_uv = uv;
    fg_ao = ao;
    gl_Position = projection * view * world;
}
)";

// The light factor runs from 0.60 edge-on or facing away to 1.35 facing the eye. Occlusion
// multiplies it: fg_ao 0.5 at strength 1 halves the colour, so a facing surface gets 0.675 of its
// base. The outer clamp keeps strengths above 1 from turning the colour negative.
const std::string kAOEnhancedMatcapFragment = R"(
in vec3 stock_local_pos;
in vec3 fg_normal;
in vec3 fg_pos;
in vec2 fg_uv;
in float fg_ao;
uniform vec3 diffuse;
uniform float opacity;
uniform int use_tex;
uniform sampler2D diffuse_map;
uniform float ao_strength;
out vec4 FragColor;
)" + ShaderSnippets::kStockClip + ShaderSnippets::kMatcapGrey +
                                              R"(
void main()
{
    vec3 base = use_tex == 0 ? diffuse : matcapGrey() * diffuse;
    vec3 L = normalize(-fg_pos);
    float ndl = max(dot(normalize(fg_normal), L), 0.0);
    vec3 lit = base * (0.60 + 0.75 * ndl);
    float aoFactor = clamp(1.0 - clamp(fg_ao, 0.0, 1.0) * ao_strength, 0.0, 1.0);
    FragColor = vec4(lit * aoFactor, opacity * stockOpacity(stock_local_pos));
}
)";

} // namespace

AOEnhancedMatcapMaterial::AOEnhancedMatcapMaterial() : MatcapMaterial()
{
    aoStrength = 1.0f;
    name = "AOEnhancedMatcapMaterial";
    setFixedProgram(versionedTexts(kAOEnhancedMatcapVertex, kAOEnhancedMatcapFragment));
    matcapTexture =
        TextureManager::get()->loadTexture(renderDataPath("predefines/JG_cup (14).jfif"), false);
}

void AOEnhancedMatcapMaterial::apply(Camera* camera)
{
    // When the shared step returns false, neither the strength nor the texture is set.
    if (!applyCommon(camera))
        return;
    program->setUniformF("ao_strength", aoStrength);
    bindMatcap();
}

Material* AOEnhancedMatcapMaterial::clone()
{
    // The Bare constructor skips the texture load and program setup, since the copy takes over
    // this material's texture, program texts and program object.
    auto* copy = new AOEnhancedMatcapMaterial(Bare{});
    copyBaseTo(*copy);
    copy->matcapTexture = matcapTexture;
    copy->aoStrength = aoStrength;
    copy->setFixedProgram(fixedProgramTexts(), fixedProgramObject());
    return copy;
}
