/*
 * Draws positions exactly as given, in one opaque colour; apply sends just that colour, ignores
 * the camera and leaves blending and depth state as it finds them.
 */
#include "render/core/MaterialScreen.h"

#include "render/core/ShaderProgram.h"

namespace {

const std::string kMaterialScreenVertex = R"(
in vec3 position;
void main()
{
    gl_Position = vec4(position, 1.0);
}
)";

const std::string kMaterialScreenFragment = R"(
uniform vec3 diffuse;
out vec4 color;
void main()
{
    color = vec4(diffuse, 1.0);
}
)";

} // namespace

MaterialScreen::MaterialScreen()
    : Material("MaterialScreen", versionedTexts(kMaterialScreenVertex, kMaterialScreenFragment))
{
}

void MaterialScreen::apply(Camera*)
{
    if (!useProgram())
        return;
    program->setUniformVec3("diffuse", currentColor);
}

Material* MaterialScreen::clone()
{
    return cloneBase<MaterialScreen>();
}
