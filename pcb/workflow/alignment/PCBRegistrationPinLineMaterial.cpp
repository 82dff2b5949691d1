#include "pcb/workflow/alignment/PCBRegistrationPinLineMaterial.h"

#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/vec2.hpp>

namespace {

const std::string kPinLineVertex = R"(
in vec3 position;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
void main()
{
    gl_Position = projection * view * model * vec4(position, 1.0);
}
)";

// One quad per segment, one pixel wider than the line so that its edges
// rasterise steadily; the fragment stage trims it back.
const std::string kPinLineGeometry = R"(
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;
uniform vec2 u_resolution;
uniform float u_lineWidth;
noperspective out float g_lineDistance;
noperspective out float g_lineSide;
void emitCorner(vec4 clip, vec2 offset, float side, float distance)
{
    gl_Position = vec4(clip.xy + offset * clip.w, -0.9999 * clip.w, clip.w);
    g_lineSide = side;
    g_lineDistance = distance;
    EmitVertex();
}
void main()
{
    vec4 a = gl_in[0].gl_Position;
    vec4 b = gl_in[1].gl_Position;
    if (abs(a.w) <= 0.000001 || abs(b.w) <= 0.000001)
        return;
    vec2 resolution = max(u_resolution, vec2(1.0));
    vec2 delta = (b.xy / b.w - a.xy / a.w) * resolution;
    float len = length(delta);
    if (len <= 0.000001)
        return;
    vec2 normal = normalize(vec2(-delta.y, delta.x));
    float expanded = u_lineWidth + 1.0;
    vec2 offset = normal * expanded * 0.5 * 2.0 / resolution;
    float segment = len * 0.5;
    float start = float(gl_PrimitiveIDIn) * segment;
    emitCorner(a, -offset, -1.0, start);
    emitCorner(a, offset, 1.0, start);
    emitCorner(b, -offset, -1.0, start + segment);
    emitCorner(b, offset, 1.0, start + segment);
    EndPrimitive();
}
)";

const std::string kPinLineFragment = R"(
noperspective in float g_lineDistance;
noperspective in float g_lineSide;
uniform vec3 diffuse;
uniform float u_lineWidth;
uniform int u_dotted;
uniform float u_dashSize;
uniform float u_gapSize;
out vec4 color;
void main()
{
    if (u_dotted > 0) {
        float pattern = u_dashSize + u_gapSize;
        if (pattern > 0.000001 && fract(g_lineDistance / pattern) > u_dashSize / pattern)
            discard;
    }
    if (abs(g_lineSide) > u_lineWidth / (u_lineWidth + 1.0))
        discard;
    color = vec4(diffuse, 1.0);
}
)";

struct PinLineStyle
{
    bool dotted;
    float width;
    float dash;
};

} // namespace

PCBRegistrationPinLineMaterial::PCBRegistrationPinLineMaterial(const glm::vec3& colour)
    : Material(NoProgram{})
{
    name = "PCBRegistrationPinLineMaterial";
    color = colour;
    currentColor = colour;
    PCBRegistrationPinLineMaterial::generate();
}

void PCBRegistrationPinLineMaterial::generate()
{
    setProgram(ShaderSnippets::kVersion + kPinLineVertex,
               ShaderSnippets::kVersion + kPinLineFragment,
               ShaderSnippets::kVersion + kPinLineGeometry);
}

void PCBRegistrationPinLineMaterial::bindGeometry(Geometry* geometry)
{
    auto* gl = RenderGl::functions();
    if (!gl || !geometry || !program)
        return;
    Geometry::ensureBuffer(geometry->position);
    const int location = program->attributeLocation(std::string(geometry->position.name));
    if (location >= 0) {
        const auto index = static_cast<GLuint>(location);
        gl->glEnableVertexAttribArray(index);
        gl->glVertexAttribDivisor(index, 0);
        gl->glVertexAttribPointer(index, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry->indexBuffer);
}

void PCBRegistrationPinLineMaterial::setHighlightState(int state)
{
    PinLineStyle style{false, 2.0f, 5.0f};
    switch (state) {
    case 1:
        style = {false, 3.0f, 5.0f};
        break;
    case 2:
        style = {true, 2.0f, 5.0f};
        break;
    case 3:
        style = {true, 3.0f, 5.0f};
        break;
    case 4:
        style = {true, 4.0f, 15.0f};
        break;
    default:
        break;
    }
    currentColor = state < 0 ? dimColor : color;
    bDotted = style.dotted;
    lineWidth = style.width;
    dashSize = style.dash;
    gapSize = 5.0f;
}

void PCBRegistrationPinLineMaterial::apply(Camera* camera)
{
    if (!camera || !program || !useProgram())
        return;
    setCameraUniforms(camera);
    program->setUniformVec2("u_resolution",
                            glm::vec2(camera->viewportWidth, camera->viewportHeight));
    program->setUniformF("u_lineWidth", lineWidth);
    program->setUniformInt("u_dotted", bDotted ? 1 : 0);
    program->setUniformF("u_dashSize", dashSize);
    program->setUniformF("u_gapSize", gapSize);
    program->setUniformVec3("diffuse", currentColor);
}

Material* PCBRegistrationPinLineMaterial::clone()
{
    auto* copy = new PCBRegistrationPinLineMaterial(color);
    copy->currentColor = currentColor;
    copy->lineWidth = lineWidth;
    copy->bDotted = bDotted;
    copy->dashSize = dashSize;
    copy->gapSize = gapSize;
    return copy;
}
