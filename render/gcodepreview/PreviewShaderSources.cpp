/*
 * Holds the GLSL text of two vertex and fragment pairs as string constants that are compiled at
 * run time. In the line pair the vertex stage passes colour, line, tool and depth on, and the
 * fragment stage uses them first to drop fragments and then to colour the rest. The cutter pair
 * passes a world position and a normal to a simple light model. Each `out` name must match the
 * `in` name of its partner. Uniforms are set from C++ by name and attributes by location number,
 * so a change to either has to be made on both sides.
 */
#include "render/gcodepreview/PreviewShaderSources.h"

namespace Controller {

const char* const color_vert = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in float color;
layout(location = 2) in float line_no;
layout(location = 3) in float tool;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform bool axisBillboardEnabled;
uniform vec3 axisLabelAnchors[3];
uniform vec3 cameraRight;
uniform vec3 cameraUp;
out float vColor;
out float vLine;
out float vTool;
out float vDepth;
out vec3 vWorld;
void main()
{
    vec4 world = model * vec4(aPos.xyz, 1.0);
    // Label strokes face the camera at their axis' anchor; the model
    // matrix does not move them. A laser's burn past the stock (below
    // -3.5, tool 321) is a toolpath line.
    if (axisBillboardEnabled && color < -0.5 && color > -3.5 && tool > 99.5) {
        int axis = clamp(int(tool) - 100, 0, 2);
        world = vec4(axisLabelAnchors[axis] + cameraRight * aPos.x + cameraUp * aPos.y, 1.0);
    }
    vec4 viewPos = view * world;
    gl_Position = projection * viewPos;
    vColor = color;
    vLine = line_no;
    vTool = tool;
    vDepth = max(-viewPos.z, 0.0001);
    vWorld = world.xyz;
}
)";

const char* const color_frag = R"(#version 330 core
in float vColor;
in float vLine;
in float vTool;
in float vDepth;
in vec3 vWorld;
uniform int displayIndex;
uniform float vertex_type_display;
uniform bool hideFastMoves;
uniform bool edlEnabled;
uniform float edlStrength;
uniform float edlRadius;
out vec4 FragColor;
void main()
{
    // Derivatives first, while every fragment of the quad still runs.
    vec3 worldDx = dFdx(vWorld);
    vec3 worldDy = dFdy(vWorld);
    float logDepth = log2(vDepth + 10.0);
    float depthSlope = abs(dFdx(logDepth)) + abs(dFdy(logDepth));

    // Below -3.5 a laser burn past the stock: a toolpath vertex drawn in
    // the warning colour.
    bool pastStock = vColor < -3.5;
    bool axisFragment = vColor < 0.0 && !pastStock;
    if (!axisFragment) {
        if (displayIndex >= 0 && vLine > float(displayIndex))
            discard;
        if (hideFastMoves && !pastStock && vColor < 0.001)
            discard;
    }
    int mask = int(vertex_type_display + 0.1);
    int kind = int(vTool + 0.1);
    if (!axisFragment && mask > 0 && (kind & mask) == 0)
        discard;

    vec4 base;
    if (pastStock)
        base = vec4(1.0, 0.2, 0.294, 1.0);
    else if (vColor < -2.5)
        base = vec4(0.18, 0.42, 1.00, 1.0);
    else if (vColor < -1.5)
        base = vec4(0.20, 0.82, 0.24, 1.0);
    else if (vColor < -0.5)
        base = vec4(0.95, 0.18, 0.14, 1.0);
    else if (vColor > 0.001)
        base = mix(vec4(0.0, 0.15, 0.0, 1.0), vec4(0.0, 1.0, 0.0, 1.0), clamp(vColor, 0.0, 1.0));
    else
        base = vec4(1.0, 0.0, 0.0, 1.0);
    vec3 rgb = base.rgb;

    if (vTool < 100.0 && vColor >= -0.5) {
        // A line has no surface normal: its factor is the floor.
        vec3 across = cross(worldDx, worldDy);
        float factor = 0.6;
        if (length(across) > 1e-20)
            factor = max(dot(normalize(across), normalize(vec3(0.577, 0.577, 0.577))), 0.6);
        rgb *= factor;
    }
    if (edlEnabled) {
        float shade = exp(-max(edlStrength, 0.0) * depthSlope * max(edlRadius, 0.0));
        shade = clamp(mix(1.0, shade, 0.85), 0.3, 1.0);
        shade = pow(shade, 0.7);
        rgb *= shade;
    }
    FragColor = vec4(rgb, 1.0);
}
)";

// Locations 0 and 1 match the attribute pointers set in ToolMesh::draw. The inverse transpose
// keeps normals perpendicular to the surface even if the model matrix scales unevenly. FragPos is
// taken before the view matrix, so it is in world space.
const char* const tool_vert = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
out vec3 FragPos;
out vec3 Normal;
void main()
{
    FragPos = vec3(model * vec4(aPos, 1.0));
    Normal = mat3(transpose(inverse(model))) * aNormal;
    gl_Position = projection * view * vec4(FragPos, 1.0);
}
)";

// Interpolation can change a normal's length, so it is normalised again here. The ambient part
// leaves a face turned away from the light 30% of its colour; a channel of 0.6 facing the light
// gets 0.18 + 0.6 = 0.78 before the highlight, which adds up to 0.5. The alpha of 0.8 has an
// effect only while blending is on, which ToolMesh::draw sees to.
const char* const tool_frag = R"(#version 330 core
in vec3 FragPos;
in vec3 Normal;
uniform vec3 toolColor;
uniform vec3 lightDir;
out vec4 FragColor;
void main()
{
    vec3 N = normalize(Normal);
    vec3 L = normalize(lightDir);
    vec3 ambient = 0.3 * toolColor;
    vec3 diffuse = max(dot(N, L), 0.0) * toolColor;
    vec3 V = normalize(-FragPos);
    vec3 R = reflect(-L, N);
    vec3 specular = 0.5 * pow(max(dot(V, R), 0.0), 32.0) * vec3(1.0);
    FragColor = vec4(ambient + diffuse + specular, 0.8);
}
)";

} // namespace Controller
