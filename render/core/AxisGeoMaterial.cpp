/*
 * Draws geometry in its interpolated vertex colours, unlit and fully opaque; binding feeds the
 * colour input first and then runs the base class's own binding.
 */
#include "render/core/AxisGeoMaterial.h"

#include "render/core/VertexColorBinding.h"

namespace {

const std::string kAxisGeoFragment = R"(
in vec3 fg_color;
out vec4 color;
void main()
{
    color = vec4(fg_color, 1.0);
}
)";

} // namespace

AxisGeoMaterial::AxisGeoMaterial()
    : Material("AxisMaterial", versionedTexts(VertexColorBinding::kVertex, kAxisGeoFragment))
{
}

void AxisGeoMaterial::bindGeometry(Geometry* geometry)
{
    VertexColorBinding::bindColor(geometry, program, "AxisGeometry");
    Material::bindGeometry(geometry);
}

Material* AxisGeoMaterial::clone()
{
    return cloneBase<AxisGeoMaterial>();
}
