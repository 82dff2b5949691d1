/*
 * Draws a mesh with no lighting, writing 1 to all four colour channels wherever it covers a pixel,
 * whatever its normals or material colour.
 */
#include "render/core/OutlineMaterial.h"

namespace {

const std::string kOutlineVertex = R"(
in vec3 position;
in vec3 normal;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
void main()
{
    gl_Position = projection * view * model * vec4(position, 1.0);
}
)";

const std::string kOutlineFragment = R"(
out vec4 color;
void main()
{
    color = vec4(1.0, 1.0, 1.0, 1.0);
}
)";

} // namespace

OutlineMaterial::OutlineMaterial()
    : Material("OutlineMaterial", versionedTexts(kOutlineVertex, kOutlineFragment))
{
}

Material* OutlineMaterial::clone()
{
    // There are no settings of its own to carry over.
    return cloneBase<OutlineMaterial>();
}
