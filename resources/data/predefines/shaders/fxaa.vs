#version 410 core
// Full-screen pass of the workspace's anti-aliasing step: the quad's
// corners in normalised device coordinates, texture coordinates from them.
layout(location = 0) in vec3 position;
out vec2 uv;
void main()
{
    uv = position.xy * 0.5 + 0.5;
    gl_Position = vec4(position.xy, 0.0, 1.0);
}
