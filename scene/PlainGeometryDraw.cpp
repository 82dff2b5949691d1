#include "scene/PlainGeometryDraw.h"

#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/Material.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

namespace {

template <typename T, typename V>
void bindInput(QOpenGLFunctions_4_1_Core* gl, GeometryAttribute<T, V>& attribute,
               ShaderProgram* program, int components)
{
    Geometry::ensureBuffer(attribute);
    const int location = program ? program->attributeLocation(std::string(attribute.name)) : -1;
    if (location < 0)
        return;
    const auto index = static_cast<GLuint>(location);
    gl->glEnableVertexAttribArray(index);
    gl->glVertexAttribDivisor(index, 0);
    gl->glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

} // namespace

bool PlainGeometryDraw::draw(Geometry* geometry, Material* material, void (*beforeDraw)())
{
    auto* gl = RenderGl::functions();
    if (!gl || !geometry || !geometry->bindVertexArray())
        return false;
    ShaderProgram* program = material ? material->program : nullptr;
    bindInput(gl, geometry->position, program, 3);
    bindInput(gl, geometry->normal, program, 3);
    bindInput(gl, geometry->uv, program, 2);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry->indexBuffer);
    if (beforeDraw)
        beforeDraw();
    gl->glDrawElements(geometry->drawMode, static_cast<GLsizei>(geometry->indices.data.size()),
                       GL_UNSIGNED_INT, nullptr);
    return true;
}
