/*
 * Binds a batch's vertex array, and leaves the binding untouched when no GL functions are
 * available.
 */
#include "render/gizmo/ImRenderVertexArray.h"

#include "render/core/GlFunctions.h"

#include <QOpenGLFunctions_4_1_Core>

namespace ImRender {

void VertexArray::Bind() const
{
    if (QOpenGLFunctions_4_1_Core* gl = RenderGl::functions())
        gl->glBindVertexArray(id);
}

} // namespace ImRender
