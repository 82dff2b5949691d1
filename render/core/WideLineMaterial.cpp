/*
 * Draws lines with a width in pixels by letting a geometry shader turn each segment into a quad,
 * which the fragment shader trims to width and cuts into dashes. Construction picks the dash mode
 * and hands the shader sources to the base class. setHighlightState then only stores colour and
 * style in fields, and apply uploads those fields as uniforms, so a change shows at the next
 * apply. bindGeometry supplies positions and indices separately.
 */
#include "render/core/WideLineMaterial.h"

#include "render/core/AttributeBinding.h"
#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/vec2.hpp>

#include <string>

namespace {

// The output stays in clip space: the geometry stage divides by w itself to measure the segment in
// pixels.
const std::string kWideLineVertex = R"(
in vec3 position;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
void main()
{
    gl_Position = projection * view * model * vec4(position, 1.0);
}
)";

// One screen-aligned quad per segment, one pixel wider than the line so the
// fragment stage can cut a crisp edge; the depth puts it in front of every
// other geometry without touching the global depth state.
const std::string kWideLineGeometry = R"(
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;
uniform vec2 u_resolution;
uniform float u_lineWidth;
LINE_VARYING out float v_distance;
LINE_VARYING out float v_side;
void emitCorner(vec4 clipPosition, vec2 offsetPixels, vec2 resolution, float distance, float side)
{
    clipPosition.xy += offsetPixels * 2.0 / resolution * clipPosition.w;
    clipPosition.z = -0.9999 * clipPosition.w;
    gl_Position = clipPosition;
    v_distance = distance;
    v_side = side;
    EmitVertex();
}
void main()
{
    vec4 first = gl_in[0].gl_Position;
    vec4 second = gl_in[1].gl_Position;
    if (abs(first.w) <= 0.000001 || abs(second.w) <= 0.000001)
        return;
    vec2 resolution = max(u_resolution, vec2(1.0));
    vec2 firstPixels = first.xy / first.w * 0.5 * resolution;
    vec2 secondPixels = second.xy / second.w * 0.5 * resolution;
    vec2 along = secondPixels - firstPixels;
    float screenLength = length(along);
    if (screenLength <= 0.000001)
        return;
    along /= screenLength;
    vec2 across = vec2(-along.y, along.x) * (u_lineWidth + 1.0) * 0.5;
    float start = DASHES_RUN_ON ? float(gl_PrimitiveIDIn) * screenLength : 0.0;
    emitCorner(first, -across, resolution, start, -1.0);
    emitCorner(first, across, resolution, start, 1.0);
    emitCorner(second, -across, resolution, start + screenLength, -1.0);
    emitCorner(second, across, resolution, start + screenLength, 1.0);
    EndPrimitive();
}
)";

// v_side runs from -1 to 1 over a quad one pixel wider than the line, so a 3 pixel line is cut at
// 3/4 of 4 pixels. With dash and gap both 5, distance 12 gives 0.2 of the period and is drawn, 17
// gives 0.7 and is discarded; a period of zero draws solid.
const std::string kWideLineFragment = R"(
LINE_VARYING in float v_distance;
LINE_VARYING in float v_side;
uniform vec3 diffuse;
uniform float u_lineWidth;
uniform int u_dotted;
uniform float u_dashSize;
uniform float u_gapSize;
out vec4 color;
void main()
{
    float period = u_dashSize + u_gapSize;
    if (u_dotted > 0 && period > 0.000001 && fract(v_distance / period) > u_dashSize / period)
        discard;
    if (abs(v_side) > u_lineWidth / (u_lineWidth + 1.0))
        discard;
    color = vec4(diffuse, 1.0);
}
)";

} // namespace

WideLineMaterial::Style WideLineMaterial::styleOfState(int state)
{
    switch (state) {
    case 1:
        return {3.0f, false, 5.0f};
    case 2:
        return {2.0f, true, 5.0f};
    case 3:
        return {3.0f, true, 5.0f};
    case 4:
        return {4.0f, true, 15.0f};
    default:
        return {2.0f, false, 5.0f};
    }
}

WideLineMaterial::WideLineMaterial(const char* materialName, const glm::vec3& colour, Dashes dashes)
    : Material(NoProgram{}), dashes(dashes)
{
    name = materialName;
    color = colour;
    currentColor = colour;
    WideLineMaterial::generate();
}

void WideLineMaterial::generate()
{
    // Both later stages get the same defines so that their varyings agree on interpolation. On 20
    // pixel segments the fourth starts its pattern at 60 with RunOn, at 0 otherwise.
    const std::string defines =
        dashes == Dashes::RunOn ? "#define LINE_VARYING noperspective\n#define DASHES_RUN_ON true\n"
                                : "#define LINE_VARYING\n#define DASHES_RUN_ON false\n";
    // The version line has to stay ahead of the defines.
    const std::string head = ShaderSnippets::kVersion + defines;
    setProgram(ShaderSnippets::kVersion + kWideLineVertex, head + kWideLineFragment,
               head + kWideLineGeometry);
}

void WideLineMaterial::bindGeometry(Geometry* geometry)
{
    auto* gl = RenderGl::functions();
    if (!gl || !geometry || !program)
        return;
    AttributeBinding::bind(program, geometry->position, 3);
    // The index binding is recorded in the bound vertex array object, so the one used for the draw
    // must be bound already.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry->indexBuffer);
}

void WideLineMaterial::setHighlightState(int state)
{
    const Style style = styleOfState(state);
    currentColor = state < 0 ? dimColor : color;
    lineWidth = style.width;
    dashedFlag() = style.dotted;
    dashSize = style.dash;
    gapSize = kGap;
}

void WideLineMaterial::apply(Camera* camera)
{
    if (!camera || !program || !useProgram(false))
        return;
    setCameraUniforms(camera);
    // The shader counts pixels in this size, so widths and dashes hold only when it equals the
    // viewport being drawn to.
    program->setUniformVec2("u_resolution",
                            glm::vec2(camera->viewportWidth, camera->viewportHeight));
    program->setUniformF("u_lineWidth", lineWidth);
    program->setUniformInt("u_dotted", dashedFlag() ? 1 : 0);
    program->setUniformF("u_dashSize", dashSize);
    program->setUniformF("u_gapSize", gapSize);
    program->setUniformVec3("diffuse", currentColor);
}

void WideLineMaterial::copyLineTo(WideLineMaterial& copy)
{
    // The base colours and the dash mode stay the copy's own, so its next setHighlightState picks
    // from its own colours.
    copy.currentColor = currentColor;
    copy.lineWidth = lineWidth;
    copy.dashedFlag() = dashedFlag();
    copy.dashSize = dashSize;
    copy.gapSize = gapSize;
}
