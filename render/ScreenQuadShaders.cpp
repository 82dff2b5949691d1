/*
 * Holds the GLSL text for drawing a screen-filling quad: one vertex stage that passes uv and
 * normal on, and three fragment stages to pair with it. The relief stage needs the depth image
 * alone, while the eye-dome stage also reads a colour image. The resample stage works from
 * gl_FragCoord and ignores the interpolated uv. The header has to be included here: its extern
 * declarations give these const strings external linkage, which a const at namespace scope lacks
 * by default.
 */
#include "render/ScreenQuadShaders.h"

namespace ScreenQuadShaders {

// No matrix is applied, so positions must already be in clip space; corners at -1 and 1 fill the
// viewport. Locations 0, 1 and 2 must match the quad's vertex array.
const std::string kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec3 normal;
out vec2 vs_uv;
out vec3 vs_normal;
void main()
{
    vs_uv = uv;
    vs_normal = normal;
    gl_Position = vec4(position, 1.0);
}
)";

// The normal comes from depth differences between samples a fixed 1/500 of the image away,
// whatever its size. The small z term sets how steep the relief looks: for an 800 by 800 viewport
// it is (1/800 + 1/800) * 0.1 = 0.00025, so a left-to-right difference of that size already tilts
// the normal by 45 degrees.
const std::string kDepthFragment = R"(#version 330 core
in vec2 vs_uv;
in vec3 vs_normal;
uniform sampler2D tex;
uniform vec2 viewport = vec2(800.0, 800.0);
out vec4 frag_color;
vec3 aces(vec3 v)
{
    return v * (2.51 * v + 0.03) / (v * (2.43 * v + 0.59) + 0.14);
}
void main()
{
    float depth = texture(tex, vs_uv).r;
    if (depth == 0.0)
        discard;
    gl_FragDepth = depth;
    float left = texture(tex, vs_uv - vec2(1.0 / 500.0, 0.0)).r;
    float right = texture(tex, vs_uv + vec2(1.0 / 500.0, 0.0)).r;
    float down = texture(tex, vs_uv - vec2(0.0, 1.0 / 500.0)).r;
    float up = texture(tex, vs_uv + vec2(0.0, 1.0 / 500.0)).r;
    vec3 n = -normalize(vec3(right - left, up - down,
                             -(1.0 / viewport.x + 1.0 / viewport.y) * 0.1));
    float ambient = 0.5 * max(0.0, dot(normalize(vec3(1.0, 1.0, 1.0)), n))
                  + 0.5 * max(0.0, dot(normalize(vec3(-1.0, -1.0, 1.0)), n));
    ambient = pow(ambient, 0.8);
    frag_color = vec4(aces(vec3(ambient)), 1.0);
}
)";

// The depth image drives the shading and the empty test, but the depth written is the colour
// image's alpha, so both images must describe the same pixels. A pixel darkens by how far its
// depth exceeds that of its four neighbours: if the summed excess times strength and scale is 0
// the factor is 1.04, at 5 it is exp(-1) + 0.04, about 0.41. uDepthScale also steepens the normal,
// so changing it alters both lighting and darkening.
const std::string kEyeDomeFragment = R"(#version 330 core
in vec2 vs_uv;
in vec3 vs_normal;
uniform sampler2D depthTex;
uniform sampler2D colorTex;
uniform vec2 viewport = vec2(800.0, 800.0);
uniform float glossiness = 32.0;
uniform float metallic = 0.2;
uniform float uEDLStrength = 1.0;
uniform float uDepthScale = 1.0;
uniform float overlayAlpha = 1.0;
out vec4 frag_color;
vec3 aces(vec3 v)
{
    return v * (2.51 * v + 0.03) / (v * (2.43 * v + 0.59) + 0.14);
}
void main()
{
    float depth = texture(depthTex, vs_uv).r;
    // Nothing here: neither colour nor depth is written.
    if (depth == 0.0)
        discard;
    vec2 inv = 1.0 / viewport;
    float left = texture(depthTex, vs_uv - vec2(inv.x, 0.0)).r;
    float right = texture(depthTex, vs_uv + vec2(inv.x, 0.0)).r;
    float down = texture(depthTex, vs_uv - vec2(0.0, inv.y)).r;
    float up = texture(depthTex, vs_uv + vec2(0.0, inv.y)).r;
    vec3 screenNormal = -normalize(vec3((right - left) * uDepthScale * 0.5,
                                        (up - down) * uDepthScale * 0.5, -1.0));
    vec3 n = normalize(mix(screenNormal, normalize(vs_normal), 0.35));
    vec4 albedo = texture(colorTex, vs_uv);
    vec3 l1 = normalize(vec3(0.5, 0.7, 1.0));
    vec3 l2 = normalize(vec3(-0.6, -0.4, 0.8));
    vec3 view = vec3(0.0, 0.0, 1.0);
    float diffuse = max(dot(n, l1), 0.0) + 0.7 * max(dot(n, l2), 0.0);
    vec3 h1 = normalize(l1 + view);
    vec3 h2 = normalize(l2 + view);
    float specular = pow(max(dot(n, h1), 0.0), glossiness)
                   + 0.6 * pow(max(dot(n, h2), 0.0), glossiness);
    float f0 = mix(0.04, 1.0, metallic);
    float fresnel = f0 + (1.0 - f0) * pow(1.0 - max(dot(n, view), 0.0), 5.0);
    float lighting = clamp(1.2 * diffuse + specular * (0.9 * fresnel + 0.1), 0.0, 10.0);
    lighting = pow(lighting, 0.85);
    vec3 colour = albedo.rgb * (lighting + 0.15);
    colour += vec3(pow(1.0 - max(dot(n, view), 0.0), 3.0) * 0.08);
    float sum = max(0.0, depth - right) + max(0.0, depth - left) + max(0.0, depth - up)
              + max(0.0, depth - down);
    float shading = exp(-0.2 * sum * uEDLStrength * uDepthScale) + 0.04;
    vec3 blurred = 0.25 * (texture(colorTex, vs_uv - vec2(inv.x, 0.0)).rgb
                         + texture(colorTex, vs_uv + vec2(inv.x, 0.0)).rgb
                         + texture(colorTex, vs_uv - vec2(0.0, inv.y)).rgb
                         + texture(colorTex, vs_uv + vec2(0.0, inv.y)).rgb);
    colour = max(vec3(0.0), colour + 0.5 * (colour - blurred));
    colour = aces(colour) * shading;
    gl_FragDepth = albedo.a;
    frag_color = vec4(colour, overlayAlpha);
}
)";

// Pixel centres to pixel centres, so equal sizes reproduce the source.
const std::string kResampleFragment = R"(#version 330 core
uniform sampler2D srcTex;
uniform vec2 srcSize;
uniform vec2 dstSize;
uniform float sharpness;
out vec4 frag_color;
void main()
{
    vec2 dst = gl_FragCoord.xy - 0.5;
    vec2 src = (dst + 0.5) * (srcSize / dstSize) - 0.5;
    vec2 uv = (src + 0.5) / srcSize;
    vec4 texel = texture(srcTex, uv);
    vec2 step = 1.0 / srcSize;
    vec3 blurred = 0.25 * (texture(srcTex, uv - vec2(step.x, 0.0)).rgb
                         + texture(srcTex, uv + vec2(step.x, 0.0)).rgb
                         + texture(srcTex, uv - vec2(0.0, step.y)).rgb
                         + texture(srcTex, uv + vec2(0.0, step.y)).rgb);
    frag_color = vec4(max(vec3(0.0), texel.rgb + (texel.rgb - blurred) * sharpness), texel.a);
}
)";

} // namespace ScreenQuadShaders
