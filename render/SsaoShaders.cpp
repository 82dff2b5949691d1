/*
 * Assembles the GLSL that darkens creases: one stage estimates occlusion from depth and normals,
 * one smooths it along a direction, and the last scales the scene colour by it. The three fragment
 * bodies share one block of helpers and uniforms pasted in front of them, so a change there
 * reaches all three. A pixel without geometry gets occlusion 1, meaning unshaded, in each stage.
 */
#include "render/SsaoShaders.h"

namespace {

// Helpers shared by the three fragment stages: geometry test, normal
// decoding and the size of one full-resolution pixel in view units.
const char* const kSsaoCommon = R"(
uniform mat4 projection;
uniform vec2 fullResolution;
uniform float radiusPixels;

bool hasGeometry(float depth)
{
    return abs(depth) > 0.000001;
}

vec2 signNotZero(vec2 v)
{
    return vec2(v.x >= 0.0 ? 1.0 : -1.0, v.y >= 0.0 ? 1.0 : -1.0);
}

vec3 decodeNormal(vec2 stored)
{
    vec2 e = stored * 2.0 - 1.0;
    vec3 n = vec3(e, 1.0 - abs(e.x) - abs(e.y));
    if (n.z < 0.0)
        n.xy = (1.0 - abs(n.yx)) * signNotZero(n.xy);
    return normalize(n);
}

// Perspective projections scale the footprint with the depth; orthographic
// ones (projection[3][3] = 1) keep it constant.
float unitsPerPixel(float viewDepth)
{
    float scale = max(abs(projection[1][1]), 0.0001);
    if (abs(projection[3][3]) < 0.5)
        return 2.0 * abs(viewDepth) / (scale * fullResolution.y);
    return 2.0 / (scale * fullResolution.y);
}
)";

// View z grows towards the camera, so a positive sd - samplePoint.z means the stored surface hides
// the sample. The range factor is 1 within one radius of depth and fades beyond: two radii away
// gives smoothstep(0.5) = 0.5. The split at i < 8 assumes sixteen samples: 0..7 reach from 0.05 to
// 0.35 of the radius, 8..15 from 0.35 to 1. Four valid samples, all fully hidden, give 1 - 4 / 8 =
// 0.5 before the power.
const char* const kOcclusionBody = R"(
in vec2 vs_uv;
uniform mat4 inverseProjection;
uniform float biasRatio;
uniform float aoPower;
uniform vec3 samples[NUM_SAMPLES];
uniform sampler2D gDepth;
uniform sampler2D gNormal;
layout(location = 0) out float FragAO;

// An integer hash of the pixel instead of a noise texture.
uint pixelHash(uvec2 p)
{
    uint state = p.x * 747796405u + p.y * 2891336453u + 277803737u;
    state = (state ^ (state >> 16u)) * 2246822519u;
    state = (state ^ (state >> 13u)) * 3266489917u;
    return state ^ (state >> 16u);
}

void main()
{
    float d = texture(gDepth, vs_uv).r;
    if (!hasGeometry(d)) {
        FragAO = 1.0;
        return;
    }
    vec4 clip = projection * vec4(0.0, 0.0, d, 1.0);
    float ndcDepth = clip.z / clip.w;
    vec4 p = inverseProjection * vec4(vs_uv * 2.0 - 1.0, ndcDepth, 1.0);
    vec3 position = p.xyz / p.w;

    vec3 n = decodeNormal(texture(gNormal, vs_uv).rg);
    if (dot(n, -position) < 0.0)
        n = -n;

    uint h = pixelHash(uvec2(gl_FragCoord.xy));
    // Shader text cannot include the C++ constants: 2 pi is written out here.
    float angle = float(h & 0xFFFFFFu) / 16777216.0 * 6.28318530718;
    vec3 randomVector = vec3(cos(angle), sin(angle), 0.0);
    vec3 t = randomVector - n * dot(randomVector, n);
    if (dot(t, t) < 0.0001)
        t = abs(n.z) < 0.999 ? cross(n, vec3(0.0, 0.0, 1.0)) : cross(n, vec3(0.0, 1.0, 0.0));
    t = normalize(t);
    mat3 basis = mat3(t, cross(n, t), n);

    float u = unitsPerPixel(position.z);
    float radius = max(radiusPixels * u, 0.0001);
    float bias = max(radius * biasRatio, 0.35 * u);
    float fadeWidth = max(u, 0.03 * radius);

    float occlusion = 0.0;
    int valid = 0;
    for (int i = 0; i < NUM_SAMPLES; ++i) {
        float g = float(i % 8) / 7.0;
        float sampleScale = i < 8 ? mix(0.05, 0.35, g) : mix(0.35, 1.0, g);
        vec3 direction = samples[i] / max(length(samples[i]), 0.0001);
        vec3 samplePoint = position + (basis * direction) * radius * sampleScale;
        vec4 projected = projection * vec4(samplePoint, 1.0);
        vec2 suv = projected.xy / projected.w * 0.5 + 0.5;
        if (suv.x < 0.0 || suv.x > 1.0 || suv.y < 0.0 || suv.y > 1.0)
            continue;
        float sd = texture(gDepth, suv).r;
        if (!hasGeometry(sd))
            continue;
        ++valid;
        float range = smoothstep(0.0, 1.0, radius / max(abs(position.z - sd), 0.0001));
        occlusion += smoothstep(bias, bias + fadeWidth, sd - samplePoint.z) * range;
    }
    // At least eight, so a few samples near the edge do not over-darken.
    float count = float(max(valid, 8));
    float ao = valid > 0 ? clamp(1.0 - occlusion / count, 0.35, 1.0) : 1.0;
    FragAO = pow(ao, max(aoPower, 0.01));
}
)";

// One draw filters along blurDirection only, so smoothing both axes takes two draws. The weights
// shrink with the depth difference and with the eighth power of the normals' cosine, which keeps
// shading from crossing edges: normals 45 degrees apart leave 0.7071^8 = 0.0625 of the weight.
// Empty texels are skipped, and dividing by the weights actually summed makes up for them.
const char* const kBlurBody = R"(
in vec2 vs_uv;
uniform sampler2D aoMap;
uniform sampler2D gDepth;
uniform sampler2D gNormal;
uniform vec2 aoTexelSize;
uniform vec2 blurDirection;
layout(location = 0) out float FragAO;

void main()
{
    float cd = texture(gDepth, vs_uv).r;
    if (!hasGeometry(cd)) {
        FragAO = 1.0;
        return;
    }
    vec3 cn = decodeNormal(texture(gNormal, vs_uv).rg);
    float u = unitsPerPixel(cd);
    float depthScale = max(radiusPixels * u * 0.5, u);
    float spatial[5] = float[](1.0, 4.0, 6.0, 4.0, 1.0);
    float sum = 0.0;
    float weightSum = 0.0;
    for (int k = -2; k <= 2; ++k) {
        vec2 uv = vs_uv + blurDirection * float(k) * aoTexelSize;
        float sd = texture(gDepth, uv).r;
        if (!hasGeometry(sd))
            continue;
        vec3 sn = decodeNormal(texture(gNormal, uv).rg);
        float w = spatial[k + 2] * exp(-abs(sd - cd) / depthScale)
            * pow(clamp(abs(dot(cn, sn)), 0.0, 1.0), 8.0);
        sum += texture(aoMap, uv).r * w;
        weightSum += w;
    }
    FragAO = weightSum > 0.0 ? sum / weightSum : texture(aoMap, vs_uv).r;
}
)";

const char* const kCompositeBody = R"(
in vec2 vs_uv;
uniform sampler2D rt_map;
uniform sampler2D aoMap;
uniform sampler2D gDepth;
uniform sampler2D gNormal;
uniform float aoStrength;
uniform int debugView;
uniform vec2 aoTexelSize;
out vec4 FragColor;

// Depth-aware upsampling: the four half-resolution texels around the pixel,
// bilinear weights damped by their depth difference, so occlusion does not
// bleed across depth edges.
float upsampledOcclusion(float d)
{
    vec2 a = vs_uv / aoTexelSize - 0.5;
    vec2 base = floor(a);
    vec2 f = fract(a);
    float u = unitsPerPixel(d);
    float depthScale = max(radiusPixels * u * 0.25, u);
    float closest = 3.402823e38;
    float closestValue = 1.0;
    float sum = 0.0;
    float weightSum = 0.0;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            vec2 uv = (base + vec2(x, y) + 0.5) * aoTexelSize;
            float td = texture(gDepth, uv).r;
            if (!hasGeometry(td))
                continue;
            float difference = abs(td - d);
            float value = texture(aoMap, uv).r;
            if (difference < closest) {
                closest = difference;
                closestValue = value;
            }
            float w = (x == 0 ? 1.0 - f.x : f.x) * (y == 0 ? 1.0 - f.y : f.y)
                * exp(-difference / depthScale);
            sum += value * w;
            weightSum += w;
        }
    }
    return weightSum > 0.0001 ? sum / weightSum : closestValue;
}

void main()
{
    vec4 color = texture(rt_map, vs_uv);
    float d = texture(gDepth, vs_uv).r;
    bool geometry = hasGeometry(d);
    if (debugView == 2) {
        FragColor = geometry ? vec4(1.0) : vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    if (debugView == 3) {
        float grey = geometry ? 1.0 - exp(-0.002 * abs(d)) : 0.0;
        FragColor = vec4(vec3(grey), 1.0);
        return;
    }
    if (debugView == 4) {
        vec3 n = geometry ? decodeNormal(texture(gNormal, vs_uv).rg) * 0.5 + 0.5 : vec3(0.0);
        FragColor = vec4(n, 1.0);
        return;
    }
    float ao = geometry ? upsampledOcclusion(d) : 1.0;
    if (debugView == 1) {
        FragColor = vec4(vec3(ao), 1.0);
        return;
    }
    float factor = mix(1.0, ao, clamp(aoStrength, 0.0, 1.0));
    FragColor = vec4(color.rgb * factor, color.a);
}
)";

// The version line must come before other code, and the helpers before the body, which calls them
// and reads radiusPixels without declaring it.
std::string fragment(const char* body)
{
    return std::string("#version 330\n") + kSsaoCommon + body;
}

} // namespace

namespace SsaoShaders {

// Positions pass through as clip coordinates, so a quad has to span -1..1 on both axes to fill the
// viewport.
const std::string kVertex = R"(#version 330
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
out vec2 vs_uv;
void main()
{
    vs_uv = uv;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// NUM_SAMPLES must be defined before the body, where it sizes the samples array, and after the
// version line, which only white space and comments may precede. It matches the sixteen vectors of
// makeSsaoKernel.
const std::string kOcclusionFragment = std::string("\n#version 330\n\n#define NUM_SAMPLES ") +
                                       "16" + "\n" + kSsaoCommon + kOcclusionBody;
const std::string kBlurFragment = fragment(kBlurBody);
const std::string kCompositeFragment = fragment(kCompositeBody);

} // namespace SsaoShaders
