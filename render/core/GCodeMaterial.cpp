/*
 * Draws toolpath lines either in their vertex colours or in one uniform colour. setHighlightState
 * chooses between the two on the CPU side, and apply passes that choice to the shader at draw
 * time. The shader texts are shared by all instances.
 */
#include "render/core/GCodeMaterial.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"
#include "render/core/VertexColorBinding.h"

#include <QOpenGLFunctions_4_1_Core>

namespace {

// The slow-move filter works only with vertex colours: a fragment further than 0.01 from pure blue
// is dropped, so (0, 0.5, 1) goes and (0, 0, 0.995) stays.
const std::string kGCodeFragment = R"(
in vec3 fg_color;
uniform int use_vertex_color;
uniform int show_only_slow_move;
uniform vec3 diffuse;
out vec4 color;
void main()
{
    if (use_vertex_color > 0) {
        if (show_only_slow_move > 0 && distance(fg_color, vec3(0.0, 0.0, 1.0)) > 0.01)
            discard;
        color = vec4(fg_color, 1.0);
    } else {
        color = vec4(diffuse, 1.0);
    }
}
)";

// One copy of the texts for every toolpath preview.
std::shared_ptr<const ShaderSources> sharedGCodeTexts()
{
    // Built at the first call; later materials get the same pointer.
    static const std::shared_ptr<const ShaderSources> texts =
        Material::versionedTexts(VertexColorBinding::kVertex, kGCodeFragment);
    return texts;
}

} // namespace

GCodeMaterial::GCodeMaterial() : Material("GCodeMaterial", sharedGCodeTexts())
{
}

void GCodeMaterial::bindGeometry(Geometry* geometry)
{
    VertexColorBinding::bindColor(geometry, program, "GCodeGeometry");
    Material::bindGeometry(geometry);
}

void GCodeMaterial::setHighlightState(int state)
{
    // A negative state draws every line in `dimColor`, which also bypasses the slow-move filter.
    currentColor = state < 0 ? dimColor : color;
    useVertexColor = state >= 0;
}

void GCodeMaterial::apply(Camera* camera)
{
    if (!useProgram())
        return;
    RenderGl::setLineWidth(2.0f);
    setCameraUniforms(camera);
    // Reading the eye position needs a camera, and a null one is tolerated here.
    if (camera)
        program->setUniformVec3("view_pos", camera->eye);
    program->setUniformVec3("diffuse", currentColor);
    program->setUniformInt("use_vertex_color", useVertexColor ? 1 : 0);
    program->setUniformInt("show_only_slow_move", showOnlySlowMove ? 1 : 0);
}

Material* GCodeMaterial::clone()
{
    auto* copy = cloneBase<GCodeMaterial>();
    copy->useVertexColor = useVertexColor;
    copy->showOnlySlowMove = showOnlySlowMove;
    return copy;
}
