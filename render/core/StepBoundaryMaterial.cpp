/*
 * Draws lines in one flat colour with a small shader pair that pulls them slightly towards the
 * viewer and fades them by the stock clip. The constructor builds the program through generate(),
 * apply() sets the GL state and uniforms from the fields, and clone() builds a second material
 * from the same values.
 */
#include "render/core/StepBoundaryMaterial.h"

#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>

namespace {

// The depth offset is taken from clip-space z before the divide by w, so it shrinks with w: at w =
// 10 the depth moves by 0.00001, not 0.0001.
const std::string kStepBoundaryVertex = R"(
in vec3 position;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform mat4 u_stock_world_to_local;
out vec3 stock_local_pos;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    stock_local_pos = (u_stock_world_to_local * world).xyz;
    vec4 p = projection * view * world;
    p.z = p.z - 0.0001;
    gl_Position = p;
}
)";

const std::string kStepBoundaryFragment = R"(
in vec3 stock_local_pos;
uniform vec3 diffuse;
uniform float opacity;
out vec4 color;
)" + ShaderSnippets::kStockClip +
                                          R"(
void main()
{
    color = vec4(diffuse, opacity * stockOpacity(stock_local_pos));
}
)";

} // namespace

StepBoundaryMaterial::StepBoundaryMaterial(float width) : Material(NoProgram{}), lineWidth(width)
{
    currentColor = edgeColor;
    StepBoundaryMaterial::generate();
    name = "StepBoundaryMaterial";
}

void StepBoundaryMaterial::generate()
{
    setProgram(ShaderSnippets::kVersion + kStepBoundaryVertex,
               ShaderSnippets::kVersion + kStepBoundaryFragment);
}

void StepBoundaryMaterial::setOpacity(float value)
{
    // A value of 1.7 becomes 1 and draws opaque; 0.4 stays and turns blending on in apply().
    opacity = std::clamp(value, 0.0f, 1.0f);
    transparent = opacity < 1.0f;
}

void StepBoundaryMaterial::apply(Camera* camera)
{
    if (!useProgram(false))
        return;
    auto* gl = RenderGl::functions();
    RenderGl::setLineWidth(lineWidth);
    currentColor = edgeColor;
    if (transparent) {
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended lines still test depth but don't write it, so they can't hide what is drawn
        // after them. The opaque branch turns writing back on, because GL state outlives the draw.
        gl->glDepthMask(GL_FALSE);
    } else {
        gl->glDisable(GL_BLEND);
        gl->glDepthMask(GL_TRUE);
    }
    gl->glEnable(GL_DEPTH_TEST);
    setCameraUniforms(camera);
    program->setUniformF("opacity", opacity);
    program->setUniformVec3("diffuse", currentColor);
}

Material* StepBoundaryMaterial::clone()
{
    auto* copy = new StepBoundaryMaterial(lineWidth);
    copyBaseTo(*copy);
    // edgeColor is this class's own field and the constructor takes only the width, so it is
    // copied here.
    copy->edgeColor = edgeColor;
    return copy;
}
