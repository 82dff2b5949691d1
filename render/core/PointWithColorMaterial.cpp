#include "render/core/PointWithColorMaterial.h"

#include "render/core/ShaderSnippets.h"
#include "render/core/VertexColorBinding.h"

namespace {

const std::string kPointWithColorFragment = R"(
in vec3 fg_color;
out vec4 color;
void main()
{
    color = vec4(fg_color, 1.0);
}
)";

} // namespace

PointWithColorMaterial::PointWithColorMaterial() : Material(NoProgram{})
{
    name = "PointWithColorMaterial";
    PointWithColorMaterial::generate();
}

void PointWithColorMaterial::generate()
{
    setProgram(ShaderSnippets::kVersion + VertexColorBinding::kVertex,
               ShaderSnippets::kVersion + kPointWithColorFragment);
}

void PointWithColorMaterial::bindGeometry(Geometry* geometry)
{
    VertexColorBinding::bindColor(geometry, program, "RulerGeomertry");
    Material::bindGeometry(geometry);
}

Material* PointWithColorMaterial::clone()
{
    auto* copy = new PointWithColorMaterial();
    copyBaseTo(*copy);
    return copy;
}
