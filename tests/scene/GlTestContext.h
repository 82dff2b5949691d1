#pragma once
// An OpenGL 4.1 core context on an offscreen surface with a framebuffer
// object to draw into, and an orthographic camera looking down -z at the
// square (-1, -1)..(1, 1).

#include "render/core/Camera.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <array>
#include <memory>

class QOpenGLFunctions_4_1_Core;

class GlTestContext
{
public:
    static constexpr int kSize = 64;

    // Shares objects with `share` when given (buffers and programs are
    // shared, vertex arrays are not).
    explicit GlTestContext(GlTestContext* share = nullptr);
    ~GlTestContext();

    bool valid() const { return ready; }
    bool makeCurrent();
    // Clears to black with depth 1.
    void clear();
    // RGBA of a framebuffer pixel (origin lower left).
    std::array<unsigned char, 4> pixel(int x, int y);
    // The pixel where a point of the square (-1..1) lands.
    std::array<unsigned char, 4> pixelAt(float x, float y);

    QOpenGLContext context;
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    QOpenGLFunctions_4_1_Core* gl = nullptr;
    Camera camera;

private:
    bool ready = false;
};
