/*
 * Builds an offscreen GL context step by step and marks it ready only once its framebuffer object
 * is valid; a failed step returns early and leaves it not ready. Callers check valid(), then call
 * makeCurrent(), which binds the framebuffer that clear() and the pixel reads act on.
 */
#include "tests/scene/GlTestContext.h"

#include <QOpenGLFunctions_4_1_Core>
#include <QSurfaceFormat>

GlTestContext::GlTestContext(GlTestContext* share) : camera(kSize, kSize)
{
    QSurfaceFormat format;
    format.setVersion(4, 1);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    context.setFormat(format);
    // Sharing takes effect only if set before create().
    if (share)
        context.setShareContext(&share->context);
    if (!context.create())
        return;
    // The created context's format may differ from the one requested, and the surface has to match
    // it.
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return;
    gl = context.versionFunctions<QOpenGLFunctions_4_1_Core>();
    if (!gl || !gl->initializeOpenGLFunctions())
        return;
    fbo = std::make_unique<QOpenGLFramebufferObject>(
        kSize, kSize, QOpenGLFramebufferObject::CombinedDepthStencil);
    camera.eye = {0.0f, 0.0f, 10.0f};
    camera.target = {0.0f, 0.0f, 0.0f};
    camera.up = {0.0f, 1.0f, 0.0f};
    camera.orthoLeft = -1.0f;
    camera.orthoRight = 1.0f;
    camera.orthoBottom = -1.0f;
    camera.orthoTop = 1.0f;
    ready = fbo->isValid();
}

GlTestContext::~GlTestContext()
{
    // Freeing the framebuffer's GL names needs a current context, so it goes before the members
    // are destroyed.
    if (ready && context.makeCurrent(&surface))
        fbo.reset();
    context.doneCurrent();
}

bool GlTestContext::makeCurrent()
{
    if (!context.makeCurrent(&surface))
        return false;
    fbo->bind();
    gl->glViewport(0, 0, kSize, kSize);
    return true;
}

void GlTestContext::clear()
{
    gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->glClearDepth(1.0);
    gl->glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so a draw that left it off would keep old depths.
    gl->glDepthMask(GL_TRUE);
    gl->glDisable(GL_BLEND);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::array<unsigned char, 4> GlTestContext::pixel(int x, int y)
{
    std::array<unsigned char, 4> rgba{};
    gl->glFinish();
    gl->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

std::array<unsigned char, 4> GlTestContext::pixelAt(float x, float y)
{
    // Maps -1 to pixel 0, 0 to 32 and 0.5 to 48.
    const auto px = static_cast<int>((x + 1.0f) * 0.5f * kSize);
    const auto py = static_cast<int>((y + 1.0f) * 0.5f * kSize);
    return pixel(px, py);
}
