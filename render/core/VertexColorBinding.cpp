/*
 * Supplies the vertex shader that passes a vertex's colour on to later stages, and binds the
 * colour array that feeds it for one class of geometry.
 */
#include "render/core/VertexColorBinding.h"

#include "render/core/AttributeBinding.h"
#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cstring>

namespace VertexColorBinding {

const std::string kVertex = R"(
in vec3 position;
in vec3 normal;
in vec2 uv;
in vec3 color;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
out vec3 fg_pos;
out vec3 fg_normal;
out vec2 fg_uv;
out vec3 fg_color;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    fg_pos = (view * world).xyz;
    fg_normal = normal;
    fg_uv = uv;
    fg_color = color;
    gl_Position = projection * view * world;
}
)";

void bindColor(Geometry* geometry, ShaderProgram* program, const char* geometryClass)
{
    auto* gl = RenderGl::functions();
    // The class name must match exactly; a geometry of another name, or a missing context, leaves
    // the attribute as it was.
    if (!gl || !geometry || !program || std::strcmp(geometry->className(), geometryClass) != 0)
        return;
    AttributeBinding::bind(program, geometry->color, 3);
}

} // namespace VertexColorBinding
