/*
 * Holds the GLSL text that the drawers compile into programs. For a sheet, the vertex stage passes
 * positions through untouched, and the geometry stage adds the walls and floor before applying
 * modelview and projection. One vertex stage serves both the plain and the shaded sheet program.
 * Stages are joined by the names of their in and out variables, and the drawers set uniforms by
 * name, so a renamed variable must change on both sides.
 */
#include "simulation/prototypes/PrototypeShaders.h"

// The position stays in sheet coordinates because the geometry stage still has to step one unit
// down and compute cell corners in them; projecting here would break both.
const char* const kProgramAVertex = R"GLSL(#version 410 core
layout(location = 0) in vec3 position;
uniform mat4 modelview;
uniform mat4 projection;
void main() { gl_Position = vec4(position, 1.0); }
)GLSL";

// Every triangle is passed on, but the wall and floor are added only for primitives 0, 6, 12 and
// so on, which relies on six triangles per cell in cell order. With width 10, primitive 138 gives
// cell 23 and L = (3, 2), so width must count cells, not grid points. One input emits at most 3 +
// 6 + 5 = 14 vertices, within max_vertices. The output w is set to 1, so no perspective division
// takes place.
const char* const kProgramAGeometry = R"GLSL(#version 410 core
layout(triangles) in;
layout(triangle_strip, max_vertices = 24) out;
uniform int width;
uniform mat4 modelview;
uniform mat4 projection;
void put(vec3 p)
{
    vec4 q = projection * modelview * vec4(p, 1.0);
    gl_Position = vec4(q.xyz, 1.0);
    EmitVertex();
}
void main()
{
    vec3 t0 = gl_in[0].gl_Position.xyz;
    vec3 t1 = gl_in[1].gl_Position.xyz;
    vec3 t2 = gl_in[2].gl_Position.xyz;
    put(t0); put(t1); put(t2);
    EndPrimitive();
    if (gl_PrimitiveIDIn % 6 != 0)
        return;
    int cell = gl_PrimitiveIDIn / 6;
    vec2 L = vec2(float(cell % width), float(cell / width));
    vec3 down = vec3(0.0, 0.0, 1.0);
    put(t1); put(t1 - down); put(t0); put(t0 - down); put(t2); put(t2 - down);
    EndPrimitive();
    put(t1 - down); put(t0 - down); put(vec3(L.x, L.y, -1.0)); put(t2 - down); put(vec3(L.x + 1.0, L.y, -1.0));
    EndPrimitive();
}
)GLSL";

const char* const kProgramAFragment = R"GLSL(#version 410 core
layout(location = 0) out vec4 frag_color;
void main() { frag_color = vec4(1.0, 1.0, 1.0, 1.0); }
)GLSL";

// Maps x and y from 0..1 to the clip range -1..1, so 0.5 lands at the screen's centre.
const char* const kProgramBVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
out vec3 vs_normal;
out vec2 vs_uv;
void main()
{
    vs_normal = normal;
    vs_uv = uv;
    gl_Position = vec4(position.xy * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// The result is white, or (1, 0.2, 0.2) when highlight is positive.
const char* const kProgramBFragment = R"GLSL(#version 330 core
in vec3 vs_normal;
in vec2 vs_uv;
uniform vec3 diffuse;
uniform sampler2D diffuseTexture;
uniform int use_only_color;
uniform int highlight;
layout(location = 0) out vec4 frag_color;
void main()
{
    frag_color = vec4(1.0);
    if (highlight > 0)
        frag_color = vec4(1.0, frag_color.g * 0.2, frag_color.b * 0.2, 1.0);
}
)GLSL";

// Positions already carry the matrix stack from recording, so mvp must not apply those transforms
// again.
const char* const kBatchVertex = R"GLSL(#version 410 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 colour;
layout(location = 2) in vec3 normal;
layout(location = 3) in float lit;
uniform mat4 mvp;
out vec3 vs_colour;
out vec3 vs_normal;
out float vs_lit;
void main()
{
    vs_colour = colour;
    vs_normal = normal;
    vs_lit = lit;
    gl_Position = mvp * vec4(position, 1.0);
}
)GLSL";

// Lighting as the fixed pipeline's two directional lights with the colour
// as the material: the ambient parts plus each diffuse part by the cosine.
const char* const kBatchFragment = R"GLSL(#version 410 core
in vec3 vs_colour;
in vec3 vs_normal;
in float vs_lit;
uniform vec4 ambient[2];
uniform vec4 diffuse[2];
uniform vec4 direction[2];
layout(location = 0) out vec4 frag_color;
void main()
{
    vec3 c = vs_colour;
    if (vs_lit > 0.5) {
        vec3 n = normalize(vs_normal);
        vec3 light = vec3(0.0);
        for (int i = 0; i < 2; ++i)
            light += ambient[i].rgb + diffuse[i].rgb * max(dot(n, normalize(direction[i].xyz)), 0.0);
        c = clamp(c * light, 0.0, 1.0);
    }
    frag_color = vec4(c, 1.0);
}
)GLSL";

// Emits the same strips as the plain stage, plus one flat normal per face. The wall strip depends
// on its vertex order: its first two triangles end on the copies of t0 and take w10, the next two
// end on those of t2 and take w02. Normals go through mat3(modelview), which keeps them
// perpendicular for rotations and uniform scales.
const char* const kProgramAShadedGeometry = R"GLSL(#version 410 core
layout(triangles) in;
layout(triangle_strip, max_vertices = 24) out;
uniform int width;
uniform mat4 modelview;
uniform mat4 projection;
flat out vec3 g_normal;
void put(vec3 p, vec3 n)
{
    vec4 q = projection * modelview * vec4(p, 1.0);
    gl_Position = vec4(q.xyz, 1.0);
    g_normal = n;
    EmitVertex();
}
// The face's normal in view space; straight at the eye for a face that
// has no area (the sheet's coinciding pairs).
vec3 viewNormal(vec3 a, vec3 b, vec3 c)
{
    vec3 n = mat3(modelview) * cross(b - a, c - a);
    float l = length(n);
    return l > 1e-12 ? n / l : vec3(0.0, 0.0, 1.0);
}
void main()
{
    vec3 t0 = gl_in[0].gl_Position.xyz;
    vec3 t1 = gl_in[1].gl_Position.xyz;
    vec3 t2 = gl_in[2].gl_Position.xyz;
    vec3 top = viewNormal(t0, t1, t2);
    put(t0, top); put(t1, top); put(t2, top);
    EndPrimitive();
    if (gl_PrimitiveIDIn % 6 != 0)
        return;
    int cell = gl_PrimitiveIDIn / 6;
    vec2 L = vec2(float(cell % width), float(cell / width));
    vec3 down = vec3(0.0, 0.0, 1.0);
    // A flat normal is taken from a triangle's last vertex: each wall's
    // normal is set on the vertices that end its two triangles.
    vec3 w10 = viewNormal(t1, t1 - down, t0);
    vec3 w02 = viewNormal(t0, t0 - down, t2);
    put(t1, w10); put(t1 - down, w10); put(t0, w10); put(t0 - down, w10);
    put(t2, w02); put(t2 - down, w02);
    EndPrimitive();
    vec3 bottom = normalize(mat3(modelview) * vec3(0.0, 0.0, -1.0));
    put(t1 - down, bottom); put(t0 - down, bottom); put(vec3(L.x, L.y, -1.0), bottom);
    put(t2 - down, bottom); put(vec3(L.x + 1.0, L.y, -1.0), bottom);
    EndPrimitive();
}
)GLSL";

// The normal's x and y become texture coordinates, so a face looking straight at the eye samples
// the middle, (0.5, 0.5). Without a texture that same face gets 0.8 * (0.35 + 0.65 * 0.864), about
// 0.73, and a face turned away from the light keeps 0.28.
const char* const kProgramAShadedFragment = R"GLSL(#version 410 core
flat in vec3 g_normal;
uniform sampler2D diffuseTexture;
uniform int hasTexture;
layout(location = 0) out vec4 frag_color;
void main()
{
    // Seen from either side: the normal turned toward the eye.
    vec3 n = normalize(g_normal);
    if (n.z < 0.0)
        n = -n;
    if (hasTexture > 0) {
        // The texture is a lit sphere: the view normal picks its colour.
        frag_color = vec4(texture(diffuseTexture, n.xy * 0.5 + 0.5).rgb, 1.0);
    } else {
        vec3 light = normalize(vec3(0.3, 0.5, 1.0));
        frag_color = vec4(vec3(0.8) * (0.35 + 0.65 * max(dot(n, light), 0.0)), 1.0);
    }
}
)GLSL";
