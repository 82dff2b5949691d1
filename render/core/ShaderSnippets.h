#pragma once
// GLSL pieces shared by several materials.

#include <string>

namespace ShaderSnippets {

// Every material source without its own version line starts with this.
inline const std::string kVersion = "#version 330 \n";

// The stock clip test: "stockOpacity(pos)" discards by the clip mode and
// returns the alpha multiplier.
inline const std::string kStockClip = R"(
uniform int u_stock_clip_mode;
uniform int u_stock_shape;
uniform vec3 u_stock_half_size;
uniform float u_stock_radius;
uniform float u_stock_outside_opacity;
bool insideStock(vec3 p)
{
    if (u_stock_shape == 0)
        return all(lessThanEqual(abs(p), u_stock_half_size + vec3(0.0001)));
    float r = u_stock_radius + 0.0001;
    return abs(p.x) <= u_stock_half_size.x + 0.0001 && p.y * p.y + p.z * p.z <= r * r;
}
float stockOpacity(vec3 p)
{
    if (u_stock_clip_mode == 0)
        return 1.0;
    bool inside = insideStock(p);
    if (u_stock_clip_mode == 1 && !inside)
        discard;
    if (u_stock_clip_mode == 2) {
        if (inside)
            discard;
        return u_stock_outside_opacity;
    }
    return 1.0;
}
)";

// The matcap look: "matcapGrey()" reads the matcap image "diffuse_map" by the
// view-space reflection of "fg_pos" about "fg_normal" and returns its
// tone-mapped, gamma-corrected grey.
inline const std::string kMatcapGrey = R"(
float matcapGrey()
{
    vec3 r = normalize(reflect(normalize(fg_pos), normalize(fg_normal)));
    r.z += 1.0;
    r = normalize(r);
    vec4 t = texture(diffuse_map, vec2(0.5) + 0.5 * r.xy);
    float grey = 0.2126 * t.r + 0.7152 * t.g + 0.0722 * t.b;
    grey = clamp(grey * (2.51 * grey + 0.03) / (grey * (2.43 * grey + 0.59) + 0.14), 0.0, 1.0);
    return pow(grey, 1.0 / 2.2);
}
)";

} // namespace ShaderSnippets
