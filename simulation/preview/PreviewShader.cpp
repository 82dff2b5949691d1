/*
 * Holds the GLSL text of the preview's program and turns it into a linked GL program. The vertex
 * stage hands each fragment its local and world position, its normal and its eye depth; the
 * fragment stage tests its pass flags first and only then shades a surface, with collision marks
 * painted over the result. Depth shading reads eye depths through uVolumeFrame, so the depth pass
 * has to be drawn before it. buildPreviewProgram compiles one stage after the other through
 * compileStage, links them and reports a failed compile or link as an exception that carries the
 * GL log.
 */
#include "simulation/preview/PreviewShader.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cutsim {

// Attribute 1 has two uses: for a surface it is the normal, for tool path lines it is the colour
// that uploadToolpath stores in that slot, so it goes out both as localNormal and as lineColor.
// The inverse transpose of model keeps normals perpendicular to their surface under uneven
// scaling, so model must be invertible. eyeDepth is negated because the view looks down negative
// z: a point at view z -50 gets depth 50. Locations 0 and 1 must match the pointers set in
// uploadPreviewMesh.
const char* const kPreviewVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat4 viewMatrix;
out vec3 localPosition;
out vec3 localNormal;
out vec3 worldPosition;
out vec3 worldNormal;
out vec3 lineColor;
out float eyeDepth;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    localPosition = position;
    localNormal = normal;
    worldPosition = world.xyz;
    worldNormal = mat3(transpose(inverse(model))) * normal;
    lineColor = normal;
    eyeDepth = -(viewMatrix * world).z;
    gl_Position = viewProjection * world;
}
)";

// The flags are tested in the order depthPass, history, lines, and the first one set wins. A depth
// texel of 0 means nothing was drawn there, so the depth pass writes at least 0.0001;
// edlVisibility counts an empty neighbour as 0.5. regionAtDepth needs a column's boundaries in
// rising z and returns the mask of the last one not above z: with (1.0, mask 2) and (3.0, mask 0),
// z = 2.0 gives 2 and z = 0.5 gives 0. collisionMark also probes a tenth of a cell up and down, so
// a face on a boundary still gets its mark.
const char* const kPreviewFragmentShader = R"(#version 330 core
in vec3 localPosition;
in vec3 localNormal;
in vec3 worldPosition;
in vec3 worldNormal;
in vec3 lineColor;
in float eyeDepth;
out vec4 color;

uniform bool depthPass;
uniform bool history;
uniform bool lines;
uniform bool stockSurface;
uniform bool useDepthShading;
uniform bool textured;
uniform bool pcbMaterial;
uniform bool pcbCoverage;
uniform bool showCollisions;
uniform vec3 baseColor;
uniform vec3 stockMin;
uniform vec3 stockMax;
uniform vec3 cameraPosition;
uniform vec3 uGlobalLightDir;
uniform float uGlobalLightIntensity;
uniform float uFillLightIntensity;
uniform float uAmbientIntensity;
uniform float uWrapDiffuse;
uniform float uDisplayTextureBlend;
uniform vec2 uTextureWorldMin;
uniform vec2 uTextureWorldSize;
uniform float uMaxDepth;
uniform float uShadingDepthOffset;
uniform float uEdlStrength;
uniform vec2 uResolution;
uniform vec2 uViewportOrigin;
uniform sampler2D uVolumeFrame;
uniform sampler2D materialImage;
uniform vec3 pcbStockColor;
uniform vec3 pcbCopperColor;
uniform vec3 pcbCutColor;
uniform vec3 pcbLightDirection;
uniform float pcbSpacing;
uniform float pcbAmbient;
uniform float pcbSpecular;
uniform float pcbOutline;
uniform usampler2D collisionColumns;
uniform samplerBuffer regionBoundaries;
uniform vec2 collisionMin;
uniform float collisionCell;

vec3 depthColor(float s)
{
    float t = clamp(s / max(uMaxDepth, 0.0001), 0.0, 1.0);
    vec3 nearColor = vec3(0.86, 0.88, 0.82);
    vec3 middleColor = vec3(0.50, 0.66, 0.74);
    vec3 farColor = vec3(0.18, 0.24, 0.30);
    vec3 first = mix(nearColor, middleColor, smoothstep(0.0, 0.55, t));
    return mix(first, farColor, smoothstep(0.45, 1.0, t));
}

float toShadingDepth(float e)
{
    return max(e + uShadingDepthOffset, 0.0001);
}

vec3 sampleTile(vec2 uv)
{
    return texture(materialImage, vec2(fract(uv.x), fract(1.0 - uv.y))).rgb;
}

vec3 sampleTriplanar(vec3 p, vec3 m)
{
    vec2 size = max(uTextureWorldSize, vec2(0.0001));
    float tiling = 6.0;
    float zScale = max(max(size.x, size.y), 0.0001);
    vec2 xy = (p.xy - uTextureWorldMin) / size * tiling;
    vec2 xz = vec2((p.x - uTextureWorldMin.x) / size.x * tiling, p.z / zScale * tiling);
    vec2 yz = vec2((p.y - uTextureWorldMin.y) / size.y * tiling, p.z / zScale * tiling);
    vec3 w = pow(abs(m), vec3(4.0));
    w /= max(w.x + w.y + w.z, 0.0001);
    return sampleTile(xy) * w.z + sampleTile(xz) * w.y + sampleTile(yz) * w.x;
}

float edlVisibility(float depth)
{
    if (!useDepthShading)
        return 1.0;
    vec2 resolution = max(uResolution, vec2(1.0));
    vec2 uv = (gl_FragCoord.xy - uViewportOrigin) / resolution;
    vec2 texel = 1.0 / resolution;
    vec2 offsets[8] = vec2[8](vec2(1.5, 0.0), vec2(-1.5, 0.0), vec2(0.0, 1.5), vec2(0.0, -1.5),
                              vec2(1.1, 1.1), vec2(-1.1, 1.1), vec2(1.1, -1.1), vec2(-1.1, -1.1));
    float centre = log(toShadingDepth(depth));
    float response = 0.0;
    for (int i = 0; i < 8; ++i) {
        float d = texture(uVolumeFrame, clamp(uv + offsets[i] * texel, 0.0, 1.0)).r;
        response += d > 0.0 ? abs(centre - log(toShadingDepth(d))) : 0.5;
    }
    return exp(-uEdlStrength * response / 8.0);
}

float wrapped(float x, float w)
{
    float wc = clamp(w, 0.0, 1.0);
    return clamp((x + wc) / (1.0 + wc), 0.0, 1.0);
}

vec3 shadeStock(vec3 n)
{
    vec3 viewDir = normalize(cameraPosition - worldPosition);
    float nv = dot(n, viewDir);
    if (nv < 0.0) {
        n = -n;
        nv = -nv;
    }
    vec3 base = depthColor(toShadingDepth(eyeDepth));
    if (textured)
        base = mix(base, sampleTriplanar(localPosition, normalize(localNormal)),
                   clamp(uDisplayTextureBlend, 0.0, 1.0));
    vec3 L1 = normalize(uGlobalLightDir);
    vec3 L2 = normalize(viewDir + vec3(0.2, 0.5, 0.3));
    float diffuseMain = mix(0.15, 1.0, wrapped(dot(n, L1), uWrapDiffuse));
    float diffuseFill = mix(0.10, 1.0, wrapped(dot(n, L2), 0.4));
    float directDiffuse = diffuseMain * uGlobalLightIntensity + diffuseFill * uFillLightIntensity;
    float ambient = uAmbientIntensity + mix(0.05, 0.25, clamp(n.z * 0.5 + 0.5, 0.0, 1.0));
    vec3 H1 = normalize(L1 + viewDir);
    vec3 H2 = normalize(L2 + viewDir);
    float spec1 = pow(max(dot(n, H1), 0.0), 16.0) * smoothstep(-0.1, 0.1, dot(n, L1));
    float spec2 = pow(max(dot(n, H2), 0.0), 12.8) * smoothstep(-0.1, 0.1, dot(n, L2));
    float F0 = mix(0.04, 1.0, 0.12);
    float fresnel = F0 + (1.0 - F0) * pow(1.0 - max(nv, 0.0), 5.0);
    float directSpecular =
        (spec1 * uGlobalLightIntensity * 0.4 + spec2 * uFillLightIntensity * 0.2) * (fresnel + 0.05);
    float rim = pow(1.0 - max(nv, 0.0), 5.0) * 0.12 * (directDiffuse + ambient);
    vec3 c = base * (ambient + directDiffuse) + vec3(directSpecular + rim);
    c *= clamp(edlVisibility(eyeDepth), 0.35, 1.0);
    c = c * (2.51 * c + 0.03) / max(c * (2.43 * c + 0.59) + 0.14, vec3(0.0001));
    return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2));
}

int pcbCell(ivec2 cell, ivec2 size)
{
    ivec2 c = clamp(cell, ivec2(0), size - 1);
    return int(round(texelFetch(materialImage, c, 0).r * 255.0));
}

vec3 shadePcb(vec3 n)
{
    vec2 grid = (localPosition.xy - stockMin.xy) / max(pcbSpacing, 0.001);
    vec2 feather = clamp(fwidth(grid), vec2(0.002), vec2(0.22));
    vec3 m = normalize(localNormal);
    vec3 side = min(abs(localPosition - stockMin), abs(localPosition - stockMax));
    bool wall = (abs(m.x) > 0.5 && side.x <= 0.05) || (abs(m.y) > 0.5 && side.y <= 0.05);
    bool back = m.z < -0.5 && abs(localPosition.z - stockMin.z) <= 0.05;
    vec3 albedo;
    float reflectivity;
    if (wall || back) {
        albedo = pcbStockColor;
        reflectivity = 0.06;
    } else if (m.z <= 0.45) {
        albedo = pcbCutColor * 0.72;
        reflectivity = 0.12;
    } else if (!pcbCoverage) {
        albedo = pcbCopperColor;
        reflectivity = 1.0;
    } else {
        ivec2 size = textureSize(materialImage, 0);
        ivec2 cell = clamp(ivec2(floor(grid)), ivec2(0), size - 1);
        int value = pcbCell(cell, size);
        if (value == 0) {
            albedo = pcbCopperColor;
            reflectivity = 1.0;
        } else {
            albedo = pcbCutColor;
            reflectivity = 0.16;
        }
        vec2 f = clamp(grid - vec2(cell), 0.0, 1.0);
        float edge = 0.0;
        if (pcbCell(cell + ivec2(-1, 0), size) != value)
            edge = max(edge, 1.0 - smoothstep(0.0, feather.x, f.x));
        if (pcbCell(cell + ivec2(1, 0), size) != value)
            edge = max(edge, 1.0 - smoothstep(0.0, feather.x, 1.0 - f.x));
        if (pcbCell(cell + ivec2(0, -1), size) != value)
            edge = max(edge, 1.0 - smoothstep(0.0, feather.y, f.y));
        if (pcbCell(cell + ivec2(0, 1), size) != value)
            edge = max(edge, 1.0 - smoothstep(0.0, feather.y, 1.0 - f.y));
        albedo = mix(albedo, vec3(0.94, 0.80, 0.56), edge * pcbOutline);
    }
    vec3 l = normalize(pcbLightDirection);
    float diffuse = max(dot(n, l), 0.0);
    vec3 view = normalize(cameraPosition - worldPosition);
    float specular = pow(max(dot(reflect(-l, n), view), 0.0), 24.0) * diffuse;
    return albedo * mix(pcbAmbient, 1.0, diffuse) + vec3(specular * reflectivity * pcbSpecular);
}

uint regionAtDepth(uint offset, uint count, float z)
{
    uint low = 0u;
    uint high = count;
    while (low < high) {
        uint middle = (low + high) / 2u;
        if (texelFetch(regionBoundaries, int(offset + middle)).r <= z)
            low = middle + 1u;
        else
            high = middle;
    }
    return low == 0u ? 0u : uint(texelFetch(regionBoundaries, int(offset + low - 1u)).g + 0.5);
}

bool collisionMark(out vec3 rgb)
{
    rgb = vec3(0.0);
    ivec2 size = textureSize(collisionColumns, 0);
    vec2 grid = (localPosition.xy - collisionMin) / collisionCell;
    if (any(lessThan(grid, vec2(0.0))) || any(greaterThan(grid, vec2(size))))
        return false;
    ivec2 cell = clamp(ivec2(floor(grid)), ivec2(0), size - 1);
    uvec2 entry = texelFetch(collisionColumns, cell, 0).rg;
    float z = localPosition.z;
    float e = 0.1 * collisionCell;
    uint flags = regionAtDepth(entry.x, entry.y, z) | regionAtDepth(entry.x, entry.y, z - e) |
                 regionAtDepth(entry.x, entry.y, z + e);
    if (flags == 0u)
        return false;
    if ((flags & 4u) != 0u)
        rgb = vec3(1.0, 0.38, 0.02);
    else if ((flags & 2u) != 0u)
        rgb = vec3(0.68, 0.12, 0.92);
    else
        rgb = vec3(0.95, 0.08, 0.04);
    return true;
}

void main()
{
    if (depthPass) {
        color = vec4(max(eyeDepth, 0.0001), 0.0, 0.0, 1.0);
        return;
    }
    if (history) {
        color = vec4(baseColor, 0.38);
        return;
    }
    if (lines) {
        color = vec4(lineColor, 1.0);
        return;
    }
    vec3 n = normalize(worldNormal);
    vec3 rgb;
    if (pcbMaterial)
        rgb = shadePcb(n);
    else if (stockSurface)
        rgb = shadeStock(n);
    else
        rgb = baseColor * (0.38 + 0.62 * abs(dot(n, normalize(vec3(0.3, 0.5, 0.8)))));
    color = vec4(rgb, 1.0);
    if (showCollisions) {
        vec3 mark;
        if (collisionMark(mark))
            color.rgb = mark;
    }
}
)";

namespace {

// The length GL returns leaves out the terminating null, so it is the exact size of the string. A
// log longer than the buffer is cut to 2047 characters. The length starts at 0, so a call that
// writes nothing yields an empty string.
std::string shaderLog(QOpenGLFunctions_4_1_Core& gl, GLuint shader)
{
    char log[2048] = {};
    GLsizei length = 0;
    gl.glGetShaderInfoLog(shader, sizeof log, &length, log);
    return std::string(log, static_cast<std::size_t>(std::max<GLsizei>(length, 0)));
}

// Programs need their own query, since glGetShaderInfoLog does not accept a program name. Length
// and cutting work as in shaderLog.
std::string programLog(QOpenGLFunctions_4_1_Core& gl, GLuint program)
{
    char log[2048] = {};
    GLsizei length = 0;
    gl.glGetProgramInfoLog(program, sizeof log, &length, log);
    return std::string(log, static_cast<std::size_t>(std::max<GLsizei>(length, 0)));
}

// Returns a compiled shader that the caller owns and has to delete. On a failed compile the shader
// is deleted here before the throw, so the caller has nothing to clean up for this stage.
GLuint compileStage(QOpenGLFunctions_4_1_Core& gl, GLenum stage, const char* source)
{
    const GLuint shader = gl.glCreateShader(stage);
    // A null length array tells GL that the source ends at its terminating null character.
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it has to be copied out before the object is
        // deleted.
        const std::string log = shaderLog(gl, shader);
        gl.glDeleteShader(shader);
        throw std::runtime_error("TriDexel preview shader: " + log);
    }
    return shader;
}

} // namespace

// The caller owns the returned program name; releasePreviewGl deletes the one kept in PreviewGl.
// The context behind gl must be current for the whole call.
unsigned buildPreviewProgram(QOpenGLFunctions_4_1_Core& gl, const char* vertexSource,
                             const char* fragmentSource)
{
    const GLuint vertex = compileStage(gl, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // The vertex shader already exists here and nothing else owns it, so a failing fragment stage
    // has to delete it before the exception goes on.
    try {
        fragment = compileStage(gl, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        gl.glDeleteShader(vertex);
        throw;
    }
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away together with the program.
    // Doing this before the link status is read leaves just the program to clean up when linking
    // fails.
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    // Stages that compile alone can still fail to link, for example when a fragment input that is
    // used has no vertex output of the same name and type.
    gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = programLog(gl, program);
        gl.glDeleteProgram(program);
        throw std::runtime_error("TriDexel preview link: " + log);
    }
    // Sampler uniforms start at texture unit 0 after linking, and GL refuses a draw in which
    // samplers of different types share a unit. materialImage, collisionColumns and
    // regionBoundaries differ in type, so the drawing code has to give them separate units;
    // uploadCollisionFrame binds its two textures on units 1 and 2.
    return program;
}

} // namespace cutsim
