/*
 * Enables one shader input and describes the bound buffer's layout to it.
 */
#include "render/core/AttributeBinding.h"

#include "render/core/GlFunctions.h"

#include <QOpenGLFunctions_4_1_Core>

namespace AttributeBinding {

void feedFromBoundBuffer(int location, int components)
{
    auto* gl = RenderGl::functions();
    if (!gl || location < 0)
        return;
    // Divisor 0 undoes any per-instance stepping left on this index; stride 0 means tightly packed
    // floats.
    const auto index = static_cast<GLuint>(location);
    gl->glEnableVertexAttribArray(index);
    gl->glVertexAttribDivisor(index, 0);
    gl->glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

} // namespace AttributeBinding
