/*
 * Shades a surface per pixel from its colour, roughness and metalness under a fixed set of four
 * lights, then tone-maps the sum and takes alpha from the stock clipping snippet. `apply` uploads
 * the fields on every call, so changes to them show at the next draw without rebuilding the
 * program. The shader loop has a constant length, so `apply` fills all four slots even when fewer
 * lights are given.
 */
#include "render/core/PBRMaterial.h"

#include "render/core/Camera.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"

#include <string>

namespace {

// `mat3(model)` drops the translation, which must not move a direction. It keeps normals
// perpendicular under rotation and uniform scale, and the fragment text normalises away the change
// in length.
const std::string kPbrVertex = R"(
in vec3 position;
in vec3 normal;
in vec2 uv;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform mat4 u_stock_world_to_local;
out vec3 fg_pos;
out vec3 fg_normal;
out vec2 fg_uv;
out vec3 stock_local_pos;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    fg_pos = world.xyz;
    fg_normal = mat3(model) * normal;
    fg_uv = uv;
    stock_local_pos = (u_stock_world_to_local * world).xyz;
    gl_Position = projection * view * world;
}
)";

// `F0` runs from 0.04 for a non-metal to the albedo for a full metal, while `kD` fades the diffuse
// part out. The 0.001 keeps the specular division finite when the view or the light grazes the
// surface and a cosine is 0. `colour / (colour + 1)` squeezes unbounded light below 1 before the
// gamma step: a sum of 1.0 becomes 0.5, then about 0.73.
const std::string kPbrFragment = R"(
in vec3 fg_pos;
in vec3 fg_normal;
in vec2 fg_uv;
in vec3 stock_local_pos;
uniform float metallic;
uniform float roughness;
uniform vec3 albedo;
uniform float ao;
uniform vec3 lightPositions[4];
uniform vec3 lightColors[4];
uniform vec3 camPos;
out vec4 FragColor;
)" + ShaderSnippets::kStockClip + R"(
// Shader text cannot include the C++ constants: pi is written out here.
const float PI = 3.14159265359;
float distributionGGX(float NdotH)
{
    float a = roughness * roughness;
    float a2 = a * a;
    float d = NdotH * NdotH * (a2 - 1.0) + 1.0;
    return a2 / (PI * d * d);
}
float geometrySchlick(float x)
{
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    return x / (x * (1.0 - k) + k);
}
void main()
{
    float s = stockOpacity(stock_local_pos);
    vec3 N = normalize(fg_normal);
    vec3 V = normalize(camPos - fg_pos);
    vec3 F0 = mix(vec3(0.04), albedo, metallic);
    vec3 Lo = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        vec3 L = normalize(lightPositions[i] - fg_pos);
        vec3 H = normalize(V + L);
        float dist = length(lightPositions[i] - fg_pos);
        vec3 radiance = lightColors[i] / dist;
        float NDF = distributionGGX(max(dot(N, H), 0.0));
        float NdotV = max(dot(N, V), 0.0);
        float NdotL = max(dot(N, L), 0.0);
        float G = geometrySchlick(NdotV) * geometrySchlick(NdotL);
        vec3 F = F0 + (1.0 - F0) * pow(clamp(1.0 - max(dot(H, V), 0.0), 0.0, 1.0), 5.0);
        vec3 kD = (vec3(1.0) - F) * (1.0 - metallic);
        vec3 specular = NDF * G * F / (4.0 * NdotV * NdotL + 0.001);
        Lo += (kD * albedo / PI + specular) * radiance * NdotL;
    }
    vec3 colour = vec3(0.03) * albedo * ao + Lo;
    colour = colour / (colour + vec3(1.0));
    colour = pow(colour, vec3(1.0 / 2.2));
    FragColor = vec4(colour, s);
}
)";

} // namespace

PBRMaterial::PBRMaterial() : Material("Material", versionedTexts(kPbrVertex, kPbrFragment))
{
}

void PBRMaterial::apply(Camera* camera)
{
    if (!useProgram())
        return;
    setCameraUniforms(camera);
    // Without a camera, `camPos` keeps the value the program last held.
    if (camera)
        program->setUniformVec3("camPos", camera->eye);
    // The surface colour is the base's `currentColor`, so whatever changes that changes the
    // albedo.
    program->setUniformVec3("albedo", currentColor);
    program->setUniformF("roughness", roughness);
    program->setUniformF("metallic", metallic);
    program->setUniformF("ao", ambientOcclusion);
    // A list shorter than four leaves the rest of the lights dark instead of
    // reading past its end.
    for (std::size_t i = 0; i < 4; ++i) {
        // GLSL names array elements one by one, for example "lightPositions[2]".
        const std::string index = "[" + std::to_string(i) + "]";
        // Each list is checked against its own length, so the two may differ. Writing zeros also
        // clears a light left in the program by an earlier, longer list.
        program->setUniformVec3("lightPositions" + index,
                                i < lightPositions.size() ? lightPositions[i] : glm::vec3(0.0f));
        program->setUniformVec3("lightColors" + index,
                                i < lightColors.size() ? lightColors[i] : glm::vec3(0.0f));
    }
}

Material* PBRMaterial::clone()
{
    // The light lists are copied by value, so changing the clone's lights leaves this material's
    // alone.
    auto* copy = cloneBase<PBRMaterial>();
    copy->roughness = roughness;
    copy->metallic = metallic;
    copy->ambientOcclusion = ambientOcclusion;
    copy->lightPositions = lightPositions;
    copy->lightColors = lightColors;
    return copy;
}
