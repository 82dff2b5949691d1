/*
 * Holds the two GLSL stages that turn flat grid patches into displaced, lit terrain;
 * CDLOD::ensureGl hands them to one ShaderProgram. The vertex stage scales and moves a grid
 * vertex, blends it towards the coarser grid with distance and takes its height from
 * myTextureSampler. It passes on fWorldPosition, from before display scaling, and worldPos, in
 * display space. The fragment stage uses the first for texture lookups and the second for normals
 * and lighting. Outputs and inputs are matched by name and type, and so are uniforms declared in
 * both texts, so a change to either text must be carried over to the other.
 */
#include "simulation/heightfield/CdlodShaders.h"

// Near the end of its range a vertex slides onto the coarser grid, which hides level changes. With
// gridDim.x 32, scale 64 and range 127, a distance of 111 gives m = 0, 119 gives 0.5 and 127 gives
// 1. Grid vertex 3 of 32 then moves one grid step back onto vertex 2. The flat branch samples the
// height twice: once for the distance, then again at the moved position. The 4-axis branch uses
// the height as a radius along the vertex's direction from the x axis; an angle of pi / 2 reads
// the texture at 0.25.
const char* const cdlod_vcontent = R"GLSL(#version 330 core
layout(location = 0) in vec3 position;

uniform bool flipZAxis;
uniform mat4 projection;
uniform mat4 view;
uniform vec3 translation;
uniform float scale;
uniform float range;
uniform vec3 cameraPos;
uniform sampler2D myTextureSampler;
uniform sampler2D packedSampler;
uniform vec3 gridDim;
uniform float modelHeight;
uniform float displayScale;
uniform vec3 displayOrigin;
uniform int is4Axis = 0;
uniform int plane_dir;
uniform int isBackPlane;

out vec4 fPosition;
out vec3 fWorldPosition;
out float fDist;
out vec3 fNormal;
out vec2 screenPos;
out vec3 worldPos;

// Shader text cannot include the C++ constants: pi is written out here.
const float PI = 3.14159265359;

// Odd grid vertices slide onto their even neighbours as m goes to 1.
vec2 morph(vec2 g, vec2 w, float m)
{
    return w - fract(g * gridDim.xy * 0.5) * 2.0 / gridDim.xy * scale * m;
}

float heightAt(vec2 p)
{
    vec2 size = vec2(textureSize(myTextureSampler, 0));
    return texture(myTextureSampler, clamp(p / size, 0.0, 1.0)).r;
}

float angleOf(vec3 p)
{
    float a = atan(p.y, p.z);
    if (a < 0.0)
        a += 2.0 * PI;
    return a;
}

float cylinderHeight(vec3 p)
{
    vec2 size = vec2(textureSize(myTextureSampler, 0));
    return texture(myTextureSampler, vec2(p.x / size.x, angleOf(p) / (2.0 * PI))).r;
}

float centeredHeight(vec2 v)
{
    return 20.0 * (texture(myTextureSampler, v / 100.0).r - 0.5);
}

void main()
{
    vec3 f = scale * position + translation;
    float dist;
    if (is4Axis < 1) {
        vec2 size = vec2(textureSize(myTextureSampler, 0));
        f.xy = min(f.xy, size + 1.0 / size);
        f.z = heightAt(f.xy);
        dist = distance(cameraPos, f);
        float t = (range - dist) / scale * gridDim.x / 32.0;
        float m = 1.0 - smoothstep(0.0, 0.25, t);
        f.xy = morph(position.xy, f.xy, m);
        f.z = heightAt(f.xy);
        vec3 o = displayOrigin;
        if (flipZAxis)
            o.z = displayOrigin.z - modelHeight * displayScale / 1000.0;
        worldPos = f * displayScale + o;
        if (flipZAxis)
            worldPos.z = -worldPos.z;
    } else {
        dist = distance(cameraPos, f);
        float t = (range - dist) / scale * gridDim.x / 32.0;
        float m = 1.0 - smoothstep(0.0, 0.25, t);
        f.xy = morph(position.xy, f.xy, m);
        f.z = translation.z;
        if (plane_dir == 1 || plane_dir == 4)
            f.yz = f.zy;
        vec2 a = normalize(vec2(f.y, f.z));
        float h = cylinderHeight(f);
        f.y = a.x * h;
        f.z = a.y * h;
        worldPos = f * displayScale;
        worldPos.x += displayOrigin.x;
        float limit = modelHeight / 2.0 / 10.0;
        float r = max(abs(worldPos.y), abs(worldPos.z)) / limit;
        if (r > 1.0)
            worldPos.yz /= r;
    }
    fPosition = view * vec4(worldPos, 1.0);
    fDist = dist;
    gl_Position = projection * fPosition;
    screenPos = gl_Position.xy;
    fWorldPosition = f;
}
)GLSL";

// Normals come from screen derivatives of worldPos, so faces need no stored normals; a degenerate
// one falls back to +z. The normal and the up vector flip together when facing away from the
// light, so both sides are lit. Changes are judged by height minus baseline: threshold 1 and
// feather 0.5 fade the mask in from 0.75 to 1.25. The 1e-6 minimum keeps smoothstep's edges apart,
// as equal edges are undefined. The highlight follows the slope of that difference, masked to
// changed cells and disabled for the back plane. mixA is applied twice, so 0.5 gives the highlight
// a weight of 0.25.
const char* const cdlod_fcontent = R"GLSL(#version 330 core
in vec4 fPosition;
in vec3 fWorldPosition;
in vec2 screenPos;
in float fDist;
in vec3 worldPos;

out vec4 color;

uniform sampler2D myTextureSampler;
uniform sampler2D packedSampler;
uniform sampler2D baselineSampler;
uniform float changeThreshold;
uniform float changeFeather;
uniform float edgeThreshold;
uniform float edgeFeather;
uniform float edgeThickness;
uniform float edgeIntensity;
uniform vec3 highlightColorUp;
uniform vec3 highlightColorDown;
uniform vec3 highlightUpVector;
uniform float highlightMinDot;
uniform float highlightDotFeather;
uniform int option;
uniform vec3 cameraPos;
uniform bool wireframe;
uniform float modelHeight;
uniform int is4Axis;
uniform int isBackPlane;
uniform mat4 projection;
uniform mat4 view;

vec3 toLinear(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(2.2)); }
vec3 toSRGB(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }
float sampleRed(sampler2D s, vec2 uv) { return texture(s, uv).r; }

void main()
{
    vec2 size = vec2(textureSize(myTextureSampler, 0));
    vec2 uv = clamp(fWorldPosition.xy / size, 0.0, 1.0);

    vec3 n = cross(dFdx(worldPos), dFdy(worldPos));
    vec3 N = length(n) < 1e-6 ? vec3(0.0, 0.0, 1.0) : normalize(n);
    vec3 V = normalize(cameraPos - worldPos);
    vec3 L = normalize(vec3(0.0, 1.0, 0.5));
    vec3 Nf = N;
    vec3 up = highlightUpVector;
    if (dot(N, L) < 0.0) {
        Nf = -N;
        up = -highlightUpVector;
    }
    float diff = max(dot(Nf, L), 0.0);

    vec3 base = toLinear(texture(packedSampler, uv).rgb);
    float delta = sampleRed(myTextureSampler, uv) - sampleRed(baselineSampler, uv);
    float halfFeather = max(1e-6, changeFeather * 0.5);
    float magMask = smoothstep(changeThreshold - halfFeather, changeThreshold + halfFeather,
                               abs(delta));
    float faceUp = smoothstep(highlightMinDot, highlightMinDot + highlightDotFeather,
                              dot(normalize(N), normalize(up)));
    // Up-facing surfaces turn grey unless they changed.
    vec3 baseUp = mix(mix(base, vec3(0.2), faceUp), base, magMask);
    vec3 diffuseOriginal = 0.12 * base + diff * base;
    vec3 diffuseOverride = 0.12 * baseUp + diff * baseUp;

    vec3 H = normalize(L + V);
    float spec = diff > 0.0 ? pow(max(dot(Nf, H), 0.0), 64.0) : 0.0;
    vec3 specular = vec3(0.5 * spec);

    vec2 texel = 1.0 / size;
    float dL = sampleRed(myTextureSampler, uv - vec2(texel.x, 0.0)) -
               sampleRed(baselineSampler, uv - vec2(texel.x, 0.0));
    float dR = sampleRed(myTextureSampler, uv + vec2(texel.x, 0.0)) -
               sampleRed(baselineSampler, uv + vec2(texel.x, 0.0));
    float dD = sampleRed(myTextureSampler, uv - vec2(0.0, texel.y)) -
               sampleRed(baselineSampler, uv - vec2(0.0, texel.y));
    float dU = sampleRed(myTextureSampler, uv + vec2(0.0, texel.y)) -
               sampleRed(baselineSampler, uv + vec2(0.0, texel.y));
    float gx = (dR - dL) * 0.5;
    float gy = (dU - dD) * 0.5;
    float grad = length(vec2(gx, gy)) * edgeThickness;
    float edgeMask = smoothstep(edgeThreshold - edgeFeather, edgeThreshold + edgeFeather, grad);
    float edgeOnly = edgeMask * magMask;

    vec3 highlight = toLinear(delta >= 0.0 ? highlightColorUp : highlightColorDown);
    float mixA = isBackPlane != 1 ? clamp(edgeOnly * edgeIntensity, 0.0, 1.0) : 0.0;
    vec3 result = mix(diffuseOverride + specular, mix(diffuseOriginal, highlight, mixA) + specular,
                      mixA);
    color = vec4(clamp(toSRGB(result), 0.0, 1.0), 1.0);
}
)GLSL";
