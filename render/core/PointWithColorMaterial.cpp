/*
 * Draws geometry opaque and unlit in the colours its vertices carry. The vertex text and the
 * colour input both come from `VertexColorBinding`, and that text must output the `fg_color` read
 * here.
 */
#include "render/core/PointWithColorMaterial.h"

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

PointWithColorMaterial::PointWithColorMaterial()
    : Material("PointWithColorMaterial",
               versionedTexts(VertexColorBinding::kVertex, kPointWithColorFragment))
{
}

void PointWithColorMaterial::bindGeometry(Geometry* geometry)
{
    VertexColorBinding::bindColor(geometry, program, "RulerGeomertry");
    Material::bindGeometry(geometry);
}

Material* PointWithColorMaterial::clone()
{
    return cloneBase<PointWithColorMaterial>();
}
