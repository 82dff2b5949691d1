// Sizing the workspace and drawing one frame: the pending click or the hover
// result, the point under the cursor, the G-buffer and main passes, the
// pictures asked for, the selection halo, the 3D labels, the occlusion
// composite and the diagnostic and developer windows. The
// render targets are made by the first frame that needs them, in the view's
// context.
#include "render/CustomCubeGizmo.h"
#include "render/GizmoOverlay.h"
#include "render/MouseTrackRect.h"
#include "render/PostPassAO.h"
#include "render/SelectedOutlineHelper.h"
#include "render/ViewCubeGeometry.h"
#include "render/gizmo/GizmoCollection.h"
#include "render/gizmo/GizmoController.h"
#include "workspace/Application.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/DiagnosticWindows.h"
#include "workspace/WorkspaceImages.h"

#include "render/FrameBuffer.h"
#include "render/core/Camera.h"
#include "render/core/FontUtil.h"
#include "render/core/GlFunctions.h"
#include "render/core/MeshOutlineMaterial.h"
#include "render/gcodepreview/GcodeViewer.h"
#include "scene/AxisHelper.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "simulation/heightfield/CDLOD.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cmath>

namespace {

// The cast cuts the fraction off, so 801 logical pixels at a ratio of 1.25 give 1001.
// takeScreenshotImage works out its size the same way, and the two must agree for a capture to
// cover the whole colour target.
int devicePixels(int logical, float ratio)
{
    return static_cast<int>(static_cast<float>(logical) * ratio);
}

// The G-buffer (linear depth, encoded normal) and the colour target at the
// device-pixel size of the view, made or resized here.
void ensureTargets(Application& app, int w, int h)
{
    // A collapsed view keeps whatever targets it had, and may have none; draw therefore tests both
    // pointers before it composites.
    if (w < 1 || h < 1)
        return;
    if (app.gBuffer)
        app.gBuffer->resize(w, h);
    else
        app.gBuffer = std::make_unique<FrameBuffer>(
            w, h, true, std::vector<uint32_t>{FrameBuffer::kRedFloat, FrameBuffer::kRedGreenHalf});
    if (app.colorTarget)
        app.colorTarget->resize(w, h);
    else
        app.colorTarget = std::make_unique<FrameBuffer>(
            w, h, true, std::vector<uint32_t>{FrameBuffer::kRgbaBytes});
}

// What prepareScreenshot changes for one captured frame and restoreScreenshot puts back. It holds
// plain values and no mesh pointers; the grid and the box are looked up by name again on the way
// back.
struct ScreenshotState
{
    glm::vec3 eye, target, up;
    // Order: left, right, top, bottom, the same in both functions that use it.
    float ortho[4];
    bool gridVisible = false, gizmoVisible = false, boxVisible = false, axisVisible = false;
};

void showIfPresent(Mesh* mesh, bool visible)
{
    if (mesh)
        mesh->show(visible);
}

// Saves the camera and the visibility flags, then hides the helpers and frames the selection. The
// caller must have checked the scene and the camera. Saving has to come first, because
// frameModelForScreenshot may move the camera.
ScreenshotState prepareScreenshot(Application& app)
{
    Camera& camera = *app.camera;
    Scene& scene = *app.scene;
    ScreenshotState saved{
        camera.eye,
        camera.target,
        camera.up,
        {camera.orthoLeft, camera.orthoRight, camera.orthoTop, camera.orthoBottom}};
    Mesh* grid = scene.getMeshByName("grid");
    Mesh* box = scene.getMeshByName("highlightbox");
    // A helper that does not exist is saved as hidden, and the restore skips it if it is still
    // absent.
    saved.gridVisible = grid && grid->visibility();
    saved.boxVisible = box && box->visibility();
    saved.axisVisible = app.axisHelper && app.axisHelper->visibility();
    showIfPresent(grid, false);
    showIfPresent(box, false);
    showIfPresent(app.axisHelper, false);
    if (app.gizmoController) {
        saved.gizmoVisible = app.gizmoController->visible;
        app.gizmoController->visible = false;
    }
    // With no suitable mesh selected this leaves the camera alone, and the picture shows the
    // current view.
    app.frameModelForScreenshot();
    return saved;
}

void restoreScreenshot(Application& app, const ScreenshotState& saved)
{
    Camera& camera = *app.camera;
    camera.eye = saved.eye;
    camera.target = saved.target;
    camera.up = saved.up;
    camera.orthoLeft = saved.ortho[0];
    camera.orthoRight = saved.ortho[1];
    camera.orthoTop = saved.ortho[2];
    camera.orthoBottom = saved.ortho[3];
    Scene& scene = *app.scene;
    if (Mesh* grid = scene.getMeshByName("grid"))
        grid->show(saved.gridVisible);
    if (Mesh* box = scene.getMeshByName("highlightbox"))
        box->show(saved.boxVisible);
    if (app.axisHelper)
        app.axisHelper->show(saved.axisVisible);
    if (app.gizmoController)
        app.gizmoController->visible = saved.gizmoVisible;
}

// The hover's read-back is frames old, so it tells the point where the
// pointer rested before the click: a press and release with no move in
// between would place, or take away, a holding tab there. The point under
// the click is read at once instead.
void takeMousePointAtClick(Application& app)
{
    // Maps the click from the range -1 to 1 onto logical pixels: in a view 800 wide, x = 0 gives
    // 400. Y is not flipped, so it counts from the lower edge, as the hover pick in draw does.
    const float x = (app.clickPosition.x + 1.0f) * 0.5f * static_cast<float>(app.width);
    const float y = (app.clickPosition.y + 1.0f) * 0.5f * static_cast<float>(app.height);
    HoverPickReadback atClick;
    // When the read fails, the point and its valid flag stay as the previous frame left them.
    if (!app.scene->readPickDepthNow(app.camera.get(), static_cast<int>(std::lround(x)),
                                     static_cast<int>(std::lround(y)), atClick))
        return;
    app.mousePointValid = updateMousePoint(*app.scene, *app.camera, atClick, app.showMousePoint,
                                           app.mouseCoordinatePoint);
}

} // namespace

// Takes the new logical size of the view; the first three arguments are ignored. A size below one
// pixel is refused, which also keeps the aspect ratio below from dividing by zero.
void Application::viewport(int, int, int newWidth, int newHeight)
{
    if (!camera || newWidth < 1 || newHeight < 1)
        return;
    camera->viewportWidth = static_cast<float>(newWidth);
    camera->viewportHeight = static_cast<float>(newHeight);

    // The base orthographic window holds the work area with a margin; the
    // current window keeps its zoom and offset relative to it.
    const float a = workAreaExtent[0] + 80.0f;
    const float b = workAreaExtent[1] + 80.0f;
    // The work area is fitted whole and the spare room goes to the longer side. With a = b = 400,
    // a 1600 by 800 view has r = 2 and gets a window of 800 by 400; a 400 by 800 view has r = 0.5
    // and gets 400 by 800.
    const float r = static_cast<float>(newWidth) / static_cast<float>(newHeight);
    const float w = a > r * b ? a : r * b;
    const float h = a > r * b ? a / r : b;
    const float oldWidth = camera->homeOrtho[1] - camera->homeOrtho[0];
    const float oldHeight = camera->homeOrtho[2] - camera->homeOrtho[3];
    // If the home width grows from 400 to 800, sx is 2 and a current window from 100 to 200
    // becomes 200 to 400, so zoom and relative offset survive. A home window of zero size gives a
    // factor of 1 instead of a division by zero. The old sizes must be read before homeOrtho is
    // overwritten.
    const float sx = oldWidth != 0.0f ? w / oldWidth : 1.0f;
    const float sy = oldHeight != 0.0f ? h / oldHeight : 1.0f;
    camera->homeOrtho[0] = -w / 2.0f;
    camera->homeOrtho[1] = w / 2.0f;
    camera->homeOrtho[2] = h / 2.0f;
    camera->homeOrtho[3] = -h / 2.0f;
    camera->orthoLeft *= sx;
    camera->orthoRight *= sx;
    camera->orthoTop *= sy;
    camera->orthoBottom *= sy;

    camera->viewCubeRect[0] = static_cast<float>(newWidth - ViewCube::kRightInset);
    camera->viewCubeRect[1] = static_cast<float>(ViewCube::kBottomInset);
    camera->viewCubeRect[2] = static_cast<float>(ViewCube::kSide);
    camera->viewCubeRect[3] = static_cast<float>(ViewCube::kSide);
    width = newWidth;
    height = newHeight;
    SetGizmoViewportSize(width, height);
    FontUtil::get().setWindowSize(width, height);
}

// Draws one frame in a fixed order: pick and click, G-buffer, main pass, then either the capture
// or the overlays and the composite. While rendering is suspended it returns before touching
// clickPending or screenshotPending, so both wait for the next frame that draws.
void Application::draw(float frameTime)
{
    if (!camera || !scene || renderSuspended)
        return;
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    // The screenshot is prepared only in the frame that captures it, so a
    // suspended frame leaves the view as it is.
    const bool capturing = screenshotPending;
    ScreenshotState saved;
    if (capturing)
        saved = prepareScreenshot(*this);

    camera->updateTransition(frameTime);
    const float ratio = camera->pixelRatio;
    const int W = devicePixels(width, ratio), H = devicePixels(height, ratio);
    ensureTargets(*this, W, H);

    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthMask(GL_TRUE);
    gl->glDisable(GL_BLEND);
    gl->glViewport(0, 0, width, height);

    HoverPickReadback readback;
    // A 6 by 6 pixel square around the cursor, in logical pixels with y turned to count from
    // below. In a view 600 high, a cursor at (100, 100) gives x from 97 to 102 and y from 496 to
    // 501.
    const std::vector<Mesh*> picked =
        scene->pickRectMesh(camera.get(), static_cast<int>(mousePosition.x - 3.0f),
                            static_cast<int>(static_cast<float>(height - 4) - mousePosition.y), 6,
                            6, false, true, &readback);
    // The order matters: clickContext copies mousePointValid and reads clickAdds, so the point is
    // refreshed before leftUpProcessing and clickAdds is cleared after it. The hover is not
    // resolved in this frame, so the click compares itself with the earlier hover result.
    if (clickPending) {
        clickPending = false;
        takeMousePointAtClick(*this);
        leftUpProcessing(clickPosition);
        clickAdds = false;
    } else if (readback.valid) {
        resolveHover(*scene, hover, picked, readback, *camera, mousePosition);
    }
    // The click has used its own point by now; from here the flag describes the hover read-back
    // again, and is false when there is none.
    mousePointValid = false;
    if (readback.valid)
        mousePointValid =
            updateMousePoint(*scene, *camera, readback, showMousePoint, mouseCoordinatePoint);

    // Without all three parts the main pass goes straight to the framebuffer that was bound on
    // entry, and the occlusion step is skipped.
    const bool composite = aoEnabled && colorTarget && gBuffer && aoPass;
    if (composite) {
        gBuffer->bind();
        gl->glViewport(0, 0, W, H);
        scene->drawWith(camera.get(), scene->gbufferMaterial);
        gBuffer->release();
        // Stays bound through the main pass, so each way out of this function below has to release
        // it.
        colorTarget->bind();
    }

    if (gizmoController)
        gizmoController->update(camera.get());
    if (gizmoCollection)
        gizmoCollection->update(camera.get());

    // Needed on both paths: without the composite the viewport still has the logical size set for
    // the pick.
    gl->glViewport(0, 0, W, H);
    gl->glClearColor(backgroundColor.r, backgroundColor.g, backgroundColor.b, 0.5f);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask, so depth writes must be on before the clear or old depth
    // values would remain.
    gl->glDepthMask(GL_TRUE);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->draw(camera.get());
    if (dexelVisualizer) {
        dexelVisualizer->Update();
        dexelVisualizer->Draw();
    }

    // Captured before the toolpath, halo, labels and overlays are drawn, so the picture holds none
    // of them. It reads the framebuffer that is bound now, hence the release of colorTarget only
    // afterwards.
    if (capturing) {
        const QImage image = takeScreenshot();
        // The request is cleared before the callback runs, so a callback that asks for another
        // screenshot has it kept for the next frame instead of wiped.
        ImageCallback callback = std::move(screenshotCallback);
        screenshotCallback = nullptr;
        screenshotPending = false;
        if (callback)
            callback(image);
        // Runs after the callback, which therefore still sees the framed camera and the hidden
        // helpers.
        restoreScreenshot(*this, saved);
        if (composite)
            colorTarget->release();
        return;
    }

    if (gcodeViewer)
        gcodeViewer->render(camera->viewMatrix(), camera->projectionMatrix());
    if (outlineMaterial && selectedOutline)
        selectedOutline->draw(camera.get(), outlineMaterial.get(), scene->selectedMeshes);
    // The 3D labels (rulers and dimensions) over the halo; with none the
    // text renderer is not touched (its glyphs upload at its first draw).
    if (FontUtil::instance && !FontUtil::instance->texts3D.empty())
        FontUtil::instance->drawAllText3D(camera.get());
    if (cdlod) {
        if (Mesh* grid = scene->getMeshByName("grid")) {
            // Cell (0, 0) at height 0 sits at the grid's corner, on its top.
            const glm::vec3 size = grid->getWorldBounds().getDiagonal();
            // A grid measuring 400 by 400 by 2 puts the origin at (-200, -200, 1). The grid's own
            // position is not added, so this relies on a grid centred on the world origin.
            cdlod->displayOrigin = glm::vec3(-size.x / 2.0f, -size.y / 2.0f, size.z / 2.0f);
            cdlod->gridDiagonal = size;
            cdlod->scene = scene.get();
            cdlod->update(camera.get());
            cdlod->updateAnimation(frameTime);
        }
    }
    // At most one request is served per frame. Its callback runs even when no id matched a mesh,
    // and then receives a null image.
    if (hasOffscreenRequest()) {
        OffscreenRequest request = takeOffscreenRequest();
        const QImage image =
            renderOffscreen(request.uuids, request.width, request.height,
                            static_cast<OffscreenViewPreset>(request.preset), true);
        if (request.done)
            request.done(image);
    }

    if (debugOverlayVisible)
        drawFrameRateWindow();
    if (mouseTrack && !camera->cubeDrag)
        mouseTrack->draw(camera.get());

    if (composite) {
        // The target is released before its texture is sampled, since reading a texture while
        // drawing into it is undefined in OpenGL. The attachment indices follow the format lists
        // in ensureTargets: depth first, normal second. Names are set anew each frame, so a resize
        // cannot leave the pass with old ones.
        colorTarget->release();
        aoPass->textures["rt_map"].name = colorTarget->attachments[0].first;
        aoPass->textures["gDepth"].name = gBuffer->attachments[0].first;
        aoPass->textures["gNormal"].name = gBuffer->attachments[1].first;
        gl->glViewport(0, 0, W, H);
        aoPass->draw(camera.get(), W, H);
        if (debugOverlayVisible)
            drawOcclusionSettingsWindow(*this);
    }
    if (developerPanelVisible && immediateModeFrameOpen()) {
        runDeveloperPanel(*this);
    }

    // The queued immediate drawing is flushed with blending on. The state is then set explicitly,
    // so that whatever ran before cannot clip or cull the view cube, which comes last and lies
    // over the composite.
    gl->glEnable(GL_BLEND);
    ImRender::RenderCommand::Flush(camera.get());
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_CULL_FACE);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthMask(GL_TRUE);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (viewCube)
        viewCube->draw(camera.get());
}

// Needs the view's context to be current. The visualizer object itself survives, and the emptied
// pointers make ensureTargets build new targets at the next frame.
void Application::releaseGL()
{
    if (dexelVisualizer)
        dexelVisualizer->releaseGL();
    gBuffer.reset();
    colorTarget.reset();
}
