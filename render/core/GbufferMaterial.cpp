/*
 * Fills the geometry buffer: the vertex shader takes positions and normals to view space, and the
 * fragment shader can clip against the stock before it writes depth and the packed normal.
 */
#include "render/core/GbufferMaterial.h"

#include "render/core/ShaderProgram.h"

namespace {

// The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
const std::string kGbufferVertex = R"(#version 330
in vec3 position;
in vec3 normal;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform mat4 u_stock_world_to_local;
out vec3 stock_local_pos;
out float vs_depth;
out vec3 vs_position;
out vec3 vs_normal;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    vec4 v = view * world;
    stock_local_pos = (u_stock_world_to_local * world).xyz;
    vs_depth = v.z;
    vs_position = v.xyz;
    vs_normal = transpose(inverse(mat3(view * model))) * normal;
    gl_Position = projection * v;
}
)";

// Shape 0 is a box, any other a cylinder along x; the 0.0001 margin keeps fragments lying right on
// the stock's surface. Normals are turned towards the eye, then folded into two values: (0, 0, 1)
// is stored as (0.5, 0.5) and (0, 0, -1) as (1, 1).
const std::string kGbufferFragment = R"(#version 330
in vec3 stock_local_pos;
in float vs_depth;
in vec3 vs_position;
in vec3 vs_normal;
uniform int u_stock_clip_mode;
uniform int u_stock_shape;
uniform vec3 u_stock_half_size;
uniform float u_stock_radius;
layout(location = 0) out float out_depth;
layout(location = 1) out vec2 out_normal;
bool insideStock(vec3 p)
{
    if (u_stock_shape == 0)
        return all(lessThanEqual(abs(p), u_stock_half_size + vec3(0.0001)));
    float r = u_stock_radius + 0.0001;
    return abs(p.x) <= u_stock_half_size.x + 0.0001 && p.y * p.y + p.z * p.z <= r * r;
}
vec2 signNotZero(vec2 v)
{
    return vec2(v.x >= 0.0 ? 1.0 : -1.0, v.y >= 0.0 ? 1.0 : -1.0);
}
void main()
{
    if (u_stock_clip_mode == 1 && !insideStock(stock_local_pos))
        discard;
    vec3 n = normalize(vs_normal);
    if (dot(n, -vs_position) < 0.0)
        n = -n;
    out_depth = vs_depth;
    n /= abs(n.x) + abs(n.y) + abs(n.z);
    if (n.z < 0.0)
        n.xy = (1.0 - abs(n.yx)) * signNotZero(n.xy);
    out_normal = n.xy * 0.5 + 0.5;
}
)";

} // namespace

GbufferMaterial::GbufferMaterial()
    : Material("GbufferMaterial", std::make_shared<const ShaderSources>(ShaderSources{
                                      kGbufferVertex, kGbufferFragment, std::string()}))
{
}

void GbufferMaterial::apply(Camera* camera)
{
    if (!useProgram())
        return;
    // The stock uniforms are not set here. A uniform that has not been set reads 0, which leaves
    // clipping off.
    setCameraUniforms(camera);
}

Material* GbufferMaterial::clone()
{
    return cloneBase<GbufferMaterial>();
}
