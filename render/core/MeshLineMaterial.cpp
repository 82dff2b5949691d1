#include "render/core/MeshLineMaterial.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"

#include <QOpenGLFunctions_4_1_Core>

namespace {

const std::string kMeshLineVertex = R"(
in vec3 position;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
out vec3 vertPos;
flat out vec3 startPos;
void main()
{
    gl_Position = projection * view * model * vec4(position, 1.0);
    vertPos = gl_Position.xyz / gl_Position.w;
    startPos = vertPos;
}
)";

const std::string kMeshLineFragment = R"(
in vec3 vertPos;
flat in vec3 startPos;
uniform vec3 diffuse;
uniform int u_dotted;
uniform vec2 u_resolution;
uniform float u_dashSize;
uniform float u_gapSize;
out vec4 color;
void main()
{
    if (u_dotted > 0) {
        float d = length((vertPos.xy - startPos.xy) * u_resolution / 2.0);
        float period = u_dashSize + u_gapSize;
        if (fract(d / period) > u_dashSize / period)
            discard;
    }
    color = vec4(diffuse, 1.0);
}
)";

} // namespace

MeshLineMaterial::MeshLineMaterial(glm::vec3 colour, float width)
    : Material(NoProgram{}), lineWidth(width), lineColor(colour)
{
    name = "MeshLineMaterial";
    currentColor = colour;
    MeshLineMaterial::generate();
    RenderGl::setLineWidth(width);
}

void MeshLineMaterial::generate()
{
    // One copy of the texts, and one program object a context, for every
    // line material: each mesh's bounding box has one, and each build kept
    // the better part of a megabyte in the driver. Every draw sets every
    // uniform the texts read (`apply`, and the model matrix), so the
    // materials can share the object.
    static const auto sources = std::make_shared<const ShaderSources>(
        ShaderSources{ShaderSnippets::kVersion + kMeshLineVertex,
                      ShaderSnippets::kVersion + kMeshLineFragment, std::string()});
    delete program;
    program = new ShaderProgram(sources, ShaderProgram::Builds::SharedPerContext);
}

void MeshLineMaterial::apply(Camera* camera)
{
    if (!useProgram())
        return;
    RenderGl::setLineWidth(lineWidth);
    setCameraUniforms(camera);
    program->setUniformVec3("diffuse", currentColor);
    setDashUniforms(dotted, dashSize, gapSize);
    if (dotted && camera)
        program->setUniformVec2("u_resolution",
                                glm::vec2(camera->viewportWidth, camera->viewportHeight));
}

Material* MeshLineMaterial::clone()
{
    auto* copy = new MeshLineMaterial(lineColor, lineWidth);
    copyBaseTo(*copy);
    copy->resolution = resolution;
    copy->lineFlags = lineFlags;
    copy->dotted = dotted;
    copy->dashSize = dashSize;
    copy->gapSize = gapSize;
    return copy;
}
