/*
 * Lights a mesh pixel by pixel with ambient, diffuse and specular terms, and takes its alpha from
 * the stock clipping snippet. The vertex text hands on the world position for the lighting and the
 * same point in stock coordinates for `stockOpacity`.
 */
#include "render/core/MeshPhongMaterial.h"

#include "render/core/ShaderSnippets.h"

namespace {

const std::string kMeshPhongVertex = R"(
in vec3 position;
in vec3 normal;
in vec2 uv;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform mat4 u_stock_world_to_local;
out vec3 vs_frag_pos;
out vec3 vs_normal;
out vec2 vs_uv;
out vec3 stock_local_pos;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    vs_frag_pos = world.xyz;
    stock_local_pos = (u_stock_world_to_local * world).xyz;
    gl_Position = projection * view * world;
    vs_normal = normal;
    vs_uv = uv;
}
)";

// The snippet is spliced in ahead of `main`, which calls its `stockOpacity`. The last two
// additions to `result` sharpen it by its slope across neighbouring pixels. Where that slope is
// even, a fall of -0.2 gives -0.1 + 0.1 = 0, while a rise of 0.2 gives 0.1 + 0.1 = 0.2, so only
// the rising side gets brighter.
const std::string kMeshPhongFragment = R"(
in vec3 vs_frag_pos;
in vec3 vs_normal;
in vec2 vs_uv;
in vec3 stock_local_pos;
uniform vec3 view_pos;
uniform vec3 light_pos = vec3(2000.0, 2000.0, 2000.0);
uniform vec3 light_color = vec3(1.0, 1.0, 1.0);
uniform vec3 object_color = vec3(1.0, 1.0, 1.0);
uniform vec3 diffuse;
out vec4 color;
)" + ShaderSnippets::kStockClip +
                                       R"(
vec3 sumWidth(vec3 v)
{
    return abs(dFdx(v) + dFdy(v));
}
void main()
{
    vec3 N = normalize(vs_normal);
    vec3 ambient = 0.1 * light_color;
    vec3 l = normalize(light_pos - vs_frag_pos);
    vec3 diffuseTerm = max(dot(N, l), 0.0) * light_color * diffuse;
    vec3 v = normalize(view_pos - vs_frag_pos);
    vec3 r = reflect(-l, N);
    vec3 specular = 0.5 * pow(max(dot(r, v), 0.0), 32.0) * light_color;
    vec3 result = (ambient + diffuseTerm + specular) * object_color;
    result += (dFdx(result) + dFdy(result)) * 0.5;
    result += sumWidth(result) * 0.5;
    color = vec4(result, stockOpacity(stock_local_pos));
}
)";

} // namespace

MeshPhongMaterial::MeshPhongMaterial()
    : Material("MeshPhongMaterial", versionedTexts(kMeshPhongVertex, kMeshPhongFragment))
{
}

Material* MeshPhongMaterial::clone()
{
    // This class adds no fields, so nothing is left to copy after the base.
    return cloneBase<MeshPhongMaterial>();
}
