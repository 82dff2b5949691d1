/*
 * Turns the workspace into pictures by two routes. A screenshot is only noted here and is taken
 * later by draw, which frames the selection, draws the scene and reads back the framebuffer bound
 * at that moment. An offscreen picture draws the meshes named by id into a temporary target of its
 * own. Both read pixels through the current OpenGL context, flip them upright, and return a null
 * image when there is nothing to read or draw.
 */
#include "workspace/WorkspaceImages.h"

#include "workspace/Application.h"

#include "render/FrameBuffer.h"
#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <QOpenGLFunctions_4_1_Core>

#include <vector>

// There is one slot: a second request before the next drawn frame replaces the first, whose
// callback is then not called.
void Application::requestScreenshot(const ImageCallback& callback)
{
    screenshotCallback = callback;
    screenshotPending = true;
}

QImage Application::takeScreenshot()
{
    return takeScreenshotImage(*this);
}

QImage Application::renderOffscreen(const std::vector<std::string>& meshIds, int w, int h,
                                    OffscreenViewPreset preset, bool enlargeSmallParts)
{
    return renderOffscreenImage(*this, meshIds, w, h, preset, enlargeSmallParts);
}

void Application::frameModelForScreenshot()
{
    if (!scene || !camera)
        return;
    // Gathers the visible selected meshes whose kind has its lowest bit set. If none qualifies the
    // box stays empty and the camera is left untouched.
    glm::AABB box;
    for (Mesh* mesh : scene->selectedMeshes)
        if (mesh && mesh->visibility() && (mesh->kind & 1) != 0)
            box.extend(mesh->getWorldBounds());
    if (box.isEmpty())
        return;
    frameBoxForScreenshot(*camera, box, width, height);
}

QImage takeScreenshotImage(Application& app)
{
    auto* gl = RenderGl::functions();
    if (!gl || !app.camera)
        return QImage();
    GLint bound = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The frame just drawn: the back buffer of a default framebuffer, else
    // the bound target's first colour attachment.
    gl->glReadBuffer(bound == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    const float ratio = app.camera->pixelRatio;
    const int w = static_cast<int>(static_cast<float>(app.width) * ratio);
    const int h = static_cast<int>(static_cast<float>(app.height) * ratio);
    if (w < 1 || h < 1)
        return QImage();
    // Rows are padded to a multiple of 4 bytes to match the pack alignment set below: 5 pixels
    // take 15 bytes, rounded up to 16.
    const int stride = (3 * w + 3) / 4 * 4;
    std::vector<uchar> pixels(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // This image only borrows the pixel buffer. The mirrored copy owns its data, so it outlives
    // the buffer, and it turns OpenGL's bottom-up rows into top-down ones.
    const QImage view(pixels.data(), w, h, stride, QImage::Format_RGB888);
    return view.mirrored(false, true);
}

QImage renderOffscreenImage(Application& app, const std::vector<std::string>& ids, int w, int h,
                            OffscreenViewPreset preset, bool enlargeSmallParts)
{
    auto* gl = RenderGl::functions();
    if (!gl || !app.scene || !app.camera || w <= 0 || h <= 0 || ids.empty())
        return QImage();
    std::vector<Mesh*> meshes;
    glm::AABB box;
    // Ids without a mesh are skipped. Bounds are refreshed before they are merged, so the framing
    // fits the meshes as they stand now.
    for (const std::string& id : ids) {
        Mesh* mesh = app.scene->getMeshById(id);
        if (!mesh)
            continue;
        mesh->updateBoundingBox();
        box.extend(mesh->getWorldBounds());
        meshes.push_back(mesh);
    }
    if (meshes.empty())
        return QImage();

    OffscreenFraming framing = frameOffscreen(*app.camera, box, w, h, preset, enlargeSmallParts);
    FrameBuffer target(w, h, true, {FrameBuffer::kRgbaBytes});
    target.bind();
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthMask(GL_TRUE);
    gl->glDisable(GL_BLEND);
    gl->glViewport(0, 0, w, h);
    const glm::vec3& bg = app.backgroundColor;
    // Zero alpha leaves the background transparent wherever no mesh is drawn, while its colour
    // still follows the view.
    gl->glClearColor(bg.r, bg.g, bg.b, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Mesh* mesh : meshes)
        mesh->draw(&framing.camera, false, 0);

    gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uchar> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Puts back OpenGL's default alignment for later reads.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    target.release();
    const QImage view(pixels.data(), w, h, w * 4, QImage::Format_RGBA8888);
    return view.mirrored(false, true);
}
