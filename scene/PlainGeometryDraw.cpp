/*
 * Binds a geometry's buffers to the program's inputs and issues one indexed draw.
 */
#include "scene/PlainGeometryDraw.h"

#include "render/core/AttributeBinding.h"
#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/Material.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

bool PlainGeometryDraw::draw(Geometry* geometry, Material* material, void (*beforeDraw)())
{
    auto* gl = RenderGl::functions();
    // The vertex array must be bound first, since it records the attribute and index buffer
    // bindings made below.
    if (!gl || !geometry || !geometry->bindVertexArray())
        return false;
    ShaderProgram* program = material ? material->program : nullptr;
    AttributeBinding::bind(program, geometry->position, 3);
    AttributeBinding::bind(program, geometry->normal, 3);
    AttributeBinding::bind(program, geometry->uv, 2);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry->indexBuffer);
    if (beforeDraw)
        beforeDraw();
    // With an index buffer bound, the null pointer means byte offset 0.
    gl->glDrawElements(geometry->drawMode, static_cast<GLsizei>(geometry->indices.data.size()),
                       GL_UNSIGNED_INT, nullptr);
    return true;
}
