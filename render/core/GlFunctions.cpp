/*
 * Looks up the thread's current context and its functions anew on each call, so nothing is kept
 * here across a context switch. The line width and rasteriser helpers go through `functions` and
 * do nothing, or answer false, when it gives null.
 */
#include "render/core/GlFunctions.h"

#include "render/core/GlNameRelease.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_4_1_Core>
#include <QSurfaceFormat>

#include <cstring>

namespace RenderGl {

QOpenGLContext* currentContext()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // Whatever is made in it may outlive it: its end must be known.
    GlNameRelease::watch(context);
    return context;
}

QOpenGLFunctions_4_1_Core* functions()
{
    // Asks Qt directly, so fetching the functions does not start following the context, as
    // `currentContext` does.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    auto* gl = context->versionFunctions<QOpenGLFunctions_4_1_Core>();
    if (!gl || !gl->initializeOpenGLFunctions())
        return nullptr;
    return gl;
}

void setLineWidth(float width)
{
    auto* gl = functions();
    if (!gl)
        return;
    // A context is current here, since `functions` found one. Without deprecated functions a width
    // of 2.5 becomes 1, while 0.5 passes unchanged.
    const bool forwardCompatible =
        !QOpenGLContext::currentContext()->format().testOption(QSurfaceFormat::DeprecatedFunctions);
    gl->glLineWidth(forwardCompatible && width > 1.0f ? 1.0f : width);
}

bool softwareRasteriser()
{
    auto* gl = functions();
    if (!gl)
        return false;
    const auto* renderer = reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER));
    if (!renderer)
        return false;
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Renderer", "GDI Generic"})
        if (std::strstr(renderer, name))
            return true;
    return false;
}

} // namespace RenderGl
