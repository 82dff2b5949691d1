#pragma once
// Plays the 3D view for workspace tests until the real view exists: an
// OpenGL 4.1 core context on an offscreen surface with a framebuffer object
// standing in for the view's own, in which it builds the workspace, sizes
// it, draws frames and reads pixels back. The context stays current between
// calls; the workspace's GL objects are released before it goes.

#include "render/core/Camera.h"
#include "workspace/Application.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_4_1_Core>
#include <QSurfaceFormat>

#include <array>
#include <memory>

class WorkspaceHost
{
public:
    WorkspaceHost(int width, int height, float ratio = 1.0f) : ratio(ratio)
    {
        QSurfaceFormat format;
        format.setVersion(4, 1);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        context.setFormat(format);
        if (!context.create())
            return;
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface))
            return;
        gl = context.versionFunctions<QOpenGLFunctions_4_1_Core>();
        if (!gl || !gl->initializeOpenGLFunctions())
            return;
        app = std::make_unique<Application>(width, height);
        resize(width, height);
        ready = fbo && fbo->isValid();
    }

    ~WorkspaceHost()
    {
        if (context.makeCurrent(&surface)) {
            if (app)
                app->releaseGL();
            app.reset();
            fbo.reset();
        }
        context.doneCurrent();
    }

    bool valid() const { return ready; }

    // The view's framebuffer at the device-pixel size, and the workspace
    // told the logical size.
    void resize(int width, int height)
    {
        context.makeCurrent(&surface);
        fbo = std::make_unique<QOpenGLFramebufferObject>(
            static_cast<int>(width * ratio), static_cast<int>(height * ratio),
            QOpenGLFramebufferObject::CombinedDepthStencil);
        app->viewport(0, 0, width, height);
    }

    // One frame into the view's framebuffer, as the view's paint does.
    void frame(float seconds = 0.0f)
    {
        context.makeCurrent(&surface);
        fbo->bind();
        app->camera->pixelRatio = ratio;
        app->draw(seconds);
        gl->glFinish();
    }

    // RGBA of a view pixel (origin lower left, device pixels).
    std::array<unsigned char, 4> pixel(int x, int y)
    {
        context.makeCurrent(&surface);
        fbo->bind();
        std::array<unsigned char, 4> rgba{};
        gl->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    float ratio = 1.0f;
    QOpenGLContext context;
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    QOpenGLFunctions_4_1_Core* gl = nullptr;
    std::unique_ptr<Application> app;

private:
    bool ready = false;
};
