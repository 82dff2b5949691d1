#include "render/core/MaterialScreen.h"

#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"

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

MaterialScreen::MaterialScreen() : Material(NoProgram{})
{
    name = "MaterialScreen";
    MaterialScreen::generate();
}

void MaterialScreen::generate()
{
    setProgram(ShaderSnippets::kVersion + kMaterialScreenVertex,
               ShaderSnippets::kVersion + kMaterialScreenFragment);
}

void MaterialScreen::apply(Camera*)
{
    if (!useProgram())
        return;
    program->setUniformVec3("diffuse", currentColor);
}

Material* MaterialScreen::clone()
{
    auto* copy = new MaterialScreen();
    copyBaseTo(*copy);
    return copy;
}
