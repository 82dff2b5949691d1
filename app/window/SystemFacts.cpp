/*
 * Writes the screen's and OpenGL's properties to the debug log. The OpenGL part needs a current
 * context, so a temporary one is made on an offscreen surface, queried and released again before
 * the function returns. A failure there costs only the driver facts, since the screen facts come
 * earlier and the requested format is logged afterwards in either case.
 */
#include "app/window/SystemFacts.h"

#include <QDebug>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QSurfaceFormat>

namespace {

QString glText(QOpenGLFunctions* gl, GLenum what)
{
    // glGetString returns null when the query fails, and a QString built from that would log an
    // empty value.
    const auto* text = reinterpret_cast<const char*>(gl->glGetString(what));
    return text ? QString::fromLatin1(text) : QStringLiteral("Unknown");
}

void logGlFacts(QOpenGLContext& context)
{
    QOpenGLFunctions* gl = context.functions();
    qDebug().noquote() << "OpenGL Version:" << glText(gl, GL_VERSION);
    qDebug().noquote() << "OpenGL Renderer:" << glText(gl, GL_RENDERER);
    qDebug().noquote() << "OpenGL Vendor:" << glText(gl, GL_VENDOR);
    qDebug().noquote() << "GLSL Version:" << glText(gl, GL_SHADING_LANGUAGE_VERSION);
    // A core-profile context may give no extension string.
    const auto* extensions = reinterpret_cast<const char*>(gl->glGetString(GL_EXTENSIONS));
    // A refused GL_EXTENSIONS query leaves an error flag set; reading until GL_NO_ERROR clears it,
    // so it is not mistaken for a later call's error.
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    if (extensions) {
        const QString all = QString::fromLatin1(extensions);
        qDebug() << "OpenGL Extension Count:" << all.split(' ', Qt::SkipEmptyParts).size();
        for (const char* name :
             {"GL_ARB_vertex_buffer_object", "GL_ARB_shader_objects",
              "GL_ARB_texture_non_power_of_two", "GL_EXT_texture_filter_anisotropic",
              "GL_EXT_framebuffer_object", "GL_ARB_multisample"}) {
            // Compares whole list entries, not substrings, so a longer extension name that merely
            // contains this one does not count.
            const bool has = all.split(' ').contains(QString::fromLatin1(name));
            qDebug().noquote() << QStringLiteral("  - %1:").arg(QString::fromLatin1(name))
                               << (has ? "true" : "false");
        }
    }
    // The results start at zero because a failed glGetIntegerv leaves its target untouched.
    GLint maxTexture = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // GL_MAX_VIEWPORT_DIMS writes two integers, width and height, so the target must have room for
    // both.
    GLint viewport[2] = {0, 0};
    gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    GLint samples = 0;
    gl->glGetIntegerv(GL_MAX_SAMPLES, &samples);
    qDebug() << "Max Texture Size:" << maxTexture;
    qDebug().noquote() << "Max Viewport Size:"
                       << QStringLiteral("%1 x %2").arg(viewport[0]).arg(viewport[1]);
    qDebug() << "Max MSAA Samples:" << samples;
}

} // namespace

void logSystemAndGlFacts()
{
    qDebug() << "======= System & OpenGL Info =======";
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        qDebug() << "Screen:" << screen->name();
        qDebug().noquote()
            << "Resolution:"
            << QStringLiteral("%1 x %2").arg(screen->size().width()).arg(screen->size().height());
        qDebug() << "Physical DPI:" << screen->physicalDotsPerInch();
        qDebug() << "Logical DPI:" << screen->logicalDotsPerInch();
    }
    const QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // Gives makeCurrent() a target without showing a window. It is declared before the context, so
    // it is destroyed after it.
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create()) {
        qDebug() << "Failed to create OpenGL context for info query";
    } else if (context.makeCurrent(&surface)) {
        logGlFacts(context);
        context.doneCurrent();
    }
    // These lines report what was asked for, not what the driver granted: they read the default
    // format, not context.format(). Qt uses -1 for a buffer size or sample count that was never
    // set.
    qDebug().noquote()
        << "Requested GL Format:"
        << QStringLiteral("%1.%2").arg(format.majorVersion()).arg(format.minorVersion());
    qDebug() << "Depth Buffer:" << format.depthBufferSize() << "bits";
    qDebug() << "Stencil Buffer:" << format.stencilBufferSize() << "bits";
    qDebug() << "Samples (MSAA):" << format.samples();
    const QMetaEnum swap = QMetaEnum::fromType<QSurfaceFormat::SwapBehavior>();
    qDebug() << "Swap Behavior:" << swap.valueToKey(format.swapBehavior());
    qDebug() << "=======================================";
}
