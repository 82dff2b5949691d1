#version 410 core
// The anti-aliasing step passes the colour through unchanged.
in vec2 uv;
uniform sampler2D rt_map;
out vec4 fragColor;
void main()
{
    fragColor = texture(rt_map, uv);
}
