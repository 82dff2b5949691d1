// The drawing side of the tri-dexel preview: the control window, then,
// with the workspace's camera, the uploads and the frame (stock with an
// eye-depth pre-pass, executed tool path, tool and assembly, removed-region
// overlays), leaving OpenGL as it found it.
#include "simulation/preview/MillingTridexelPreviewState.h"
#include "simulation/preview/PreviewGlState.h"
#include "simulation/preview/PreviewShader.h"
#include "simulation/preview/PreviewUpload.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <imgui.h>
#include <imgui_internal.h>

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <cmath>
#include <exception>

namespace cutsim {

namespace {

// Sets a shader parameter by name through the overload that fits the value's type. glUniform calls
// act on the program in use, so glUseProgram must have run with this same program first. A name
// the program doesn't have gives location -1, which OpenGL ignores silently, so a misspelt name
// shows no error. Floating values need the f suffix: a double is ambiguous between the bool, int
// and float overloads.
class Uniforms
{
public:
    Uniforms(QOpenGLFunctions_4_1_Core& gl, GLuint program) : m_gl(gl), m_program(program) {}

    GLint at(const char* name) const { return m_gl.glGetUniformLocation(m_program, name); }
    void set(const char* name, bool v) const { m_gl.glUniform1i(at(name), v ? 1 : 0); }
    void set(const char* name, int v) const { m_gl.glUniform1i(at(name), v); }
    void set(const char* name, float v) const { m_gl.glUniform1f(at(name), v); }
    void set(const char* name, const glm::vec2& v) const { m_gl.glUniform2f(at(name), v.x, v.y); }
    void set(const char* name, const glm::vec3& v) const
    {
        m_gl.glUniform3f(at(name), v.x, v.y, v.z);
    }
    void set(const char* name, const glm::mat4& m) const
    {
        // No transpose: glm stores matrices column by column, as OpenGL expects.
        m_gl.glUniformMatrix4fv(at(name), 1, GL_FALSE, glm::value_ptr(m));
    }

private:
    QOpenGLFunctions_4_1_Core& m_gl;
    GLuint m_program;
};

// Draws an indexed mesh and leaves its vertex array bound; the state restore after the frame puts
// the old one back. A mesh not yet uploaded, or empty, is skipped, so callers can pass their mesh
// slots unchecked.
void drawTriangles(QOpenGLFunctions_4_1_Core& gl, const PreviewGpuMesh& mesh)
{
    if (mesh.vao == 0 || mesh.count == 0) {
        return;
    }
    gl.glBindVertexArray(mesh.vao);
    // The index buffer comes with the vertex array, so nullptr means offset 0 into it.
    gl.glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

// Perspective uses a fixed 45 degree vertical field of view, and a viewport of zero height falls
// back to aspect 1 instead of dividing by zero. The orthographic range runs from -2000 to 2000, so
// geometry up to 2000 units behind the eye is drawn too.
glm::mat4 projectionOf(const Camera& camera)
{
    if (camera.perspective) {
        const float aspect =
            camera.viewportHeight != 0.0f ? camera.viewportWidth / camera.viewportHeight : 1.0f;
        return glm::perspective(glm::radians(45.0f), aspect, camera.nearPlane, camera.farPlane);
    }
    return glm::ortho(camera.orthoLeft, camera.orthoRight, camera.orthoBottom, camera.orthoTop,
                      -2000.0f, 2000.0f);
}

// Makes the depth colours independent of zooming: the stock centre's
// shading depth is its distance from a reference eye at the home view's
// distance along the current viewing direction.
float shadingDepthOffset(const Camera& camera, const glm::mat4& view, const glm::mat4& model,
                         const glm::vec3& stockMin, const glm::vec3& stockMax)
{
    const glm::vec3 d = camera.eye - camera.target;
    const float E = glm::length(d);
    const float D = glm::length(camera.homeEye - camera.homeTarget);
    // With the eye on its target, or no home distance, there is no usable direction or scale, so
    // the depth is left unshifted.
    if (E <= 0.0001f || D <= 0.0001f) {
        return 0.0f;
    }
    const glm::vec3 u = d / E;
    const float k = camera.perspective ? 0.16f : 1.0f;
    // Orthographic example: home distance 100, the stock centre on both targets. With the eye 50
    // away the centre's eye depth is 50 and the offset 50; with the eye 200 away they are 200 and
    // -100. The sum stays 100. In perspective the reference eye stands at 0.16 of the home
    // distance, so the sum is 16.
    const glm::vec3 reference = camera.homeTarget + u * k * D;
    const glm::vec3 centre = glm::vec3(model * glm::vec4((stockMin + stockMax) * 0.5f, 1.0f));
    const float along = glm::dot(reference - centre, u);
    // The view space looks down -z, so the sign is flipped to make depth positive in front of the
    // eye.
    const float eyeDepth = -(view * glm::vec4(centre, 1.0f)).z;
    if (!std::isfinite(along) || !std::isfinite(eyeDepth)) {
        return 0.0f;
    }
    return along - eyeDepth;
}

// ImGui windows may be submitted only between NewFrame and the frame's end, and Draw can also be
// called outside that span or with no ImGui context. The public API has no such query, hence the
// internal header.
bool imguiFrameInProgress()
{
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context != nullptr && context->WithinFrameScope;
}

// Renders the stock bricks into an offscreen float texture of the viewport's size, then leaves
// that texture bound on unit 3 for the main pass and turns depth shading on. Expects the program
// in use, depth test and depth writes on, and a viewport larger than zero. The OpenGL objects are
// made once and kept in PreviewGl.
void depthPrePass(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d,
                  const Uniforms& u, const PreviewGlState& saved)
{
    PreviewGl& g = d.gl;
    const int width = saved.viewport[2];
    const int height = saved.viewport[3];
    if (g.depthFramebuffer == 0) {
        gl.glGenFramebuffers(1, &g.depthFramebuffer);
    }
    if (g.depthColorTexture == 0) {
        gl.glGenTextures(1, &g.depthColorTexture);
    }
    if (g.depthRenderbuffer == 0) {
        gl.glGenRenderbuffers(1, &g.depthRenderbuffer);
    }
    gl.glActiveTexture(GL_TEXTURE3);
    gl.glBindTexture(GL_TEXTURE_2D, g.depthColorTexture);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.depthFramebuffer);
    // Storage is made again only when the viewport's size changes. The stored size starts at 0 by
    // 0 and the caller passes only positive sizes, so the first call always allocates and
    // attaches.
    if (width != g.depthTargetWidth || height != g.depthTargetHeight) {
        // With a pixel-unpack buffer bound, the nullptr below would mean offset 0 into that buffer
        // instead of "no data".
        const PixelUnpackState unpack = resetPixelUnpack(gl);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, width, height, 0, GL_RED, GL_FLOAT, nullptr);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                  g.depthColorTexture, 0);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, g.depthRenderbuffer);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                     g.depthRenderbuffer);
        const GLenum buffers[] = {GL_COLOR_ATTACHMENT0};
        gl.glDrawBuffers(1, buffers);
        restorePixelUnpack(gl, unpack);
        g.depthTargetWidth = width;
        g.depthTargetHeight = height;
    }
    // The exception ends in Draw, which shows its text, cancels the simulation and rebinds the
    // saved framebuffer.
    if (gl.glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("TriDexel stock shading framebuffer is incomplete");
    }
    // The texture is now the render target; leaving it bound on unit 3, where uVolumeFrame
    // samples, would risk a feedback loop.
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glViewport(0, 0, width, height);
    // The scissor box also limits clears, so a box set by the host would leave old depths in part
    // of the target.
    gl.glDisable(GL_SCISSOR_TEST);
    const GLfloat clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    gl.glClearBufferfv(GL_COLOR, 0, clearColour);
    const GLfloat clearDepth = 1.0f;
    gl.glClearBufferfv(GL_DEPTH, 0, &clearDepth);
    u.set("depthPass", true);
    for (const auto& [index, mesh] : g.brickMeshes) {
        drawTriangles(gl, mesh);
    }
    u.set("depthPass", false);
    // Goes back to the framebuffer found at the start of the frame, not to 0, since the host may
    // itself be drawing into an offscreen one.
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(saved.drawFramebuffer));
    gl.glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    if (saved.scissorTest) {
        gl.glEnable(GL_SCISSOR_TEST);
    }
    gl.glBindTexture(GL_TEXTURE_2D, g.depthColorTexture);
    gl.glActiveTexture(GL_TEXTURE0);
    u.set("useDepthShading", true);
}

// The laser's burns so far, marked on the stock as a picture's rows
// darken it, whether or not the toolpath's lines are shown.
void drawLaserBurns(QOpenGLFunctions_4_1_Core& gl, const MillingTridexelPreview::Private& d,
                    const Uniforms& u)
{
    const PreviewGl& g = d.gl;
    if (d.stockVisible && g.uploadedToolpath && g.burnMesh.vao != 0) {
        // Counts the burns whose segment index is below the current move; this relies on
        // burnSegments being ascending. With segments 2, 5 and 9 and current move 5, one burn is
        // done, giving 2 vertices. The cap keeps the draw within the mesh.
        const auto burnt = static_cast<std::uint64_t>(
            std::lower_bound(g.burnSegments.begin(), g.burnSegments.end(), d.status.currentMove) -
            g.burnSegments.begin());
        const auto count =
            static_cast<GLsizei>(std::min<std::uint64_t>(g.burnMesh.count, 2 * burnt));
        if (count > 0) {
            u.set("lines", true);
            gl.glBindVertexArray(g.burnMesh.vao);
            gl.glDrawArrays(GL_LINES, 0, count);
            u.set("lines", false);
        }
    }
}

// The toolpath's lines as far as the simulation has reached.
void drawPathLines(QOpenGLFunctions_4_1_Core& gl, const MillingTridexelPreview::Private& d,
                   const Uniforms& u)
{
    const PreviewGl& g = d.gl;
    if (d.pathLineVisible && g.uploadedToolpath && g.pathMesh.vao != 0) {
        u.set("lines", true);
        // Each segment is one line of two vertices: with 10 segments, move 4 draws 8 vertices, and
        // move 15 is held to 20.
        const std::uint64_t simulated =
            2 * std::min<std::uint64_t>(g.uploadedToolpath->size(), d.status.currentMove);
        const auto count =
            static_cast<GLsizei>(std::min<std::uint64_t>(g.pathMesh.count, simulated));
        if (count > 0) {
            gl.glBindVertexArray(g.pathMesh.vao);
            gl.glDrawArrays(GL_LINES, 0, count);
        }
        u.set("lines", false);
    }
}

// The cutter and its holder's parts at the tool's pose.
void drawTool(QOpenGLFunctions_4_1_Core& gl, const MillingTridexelPreview::Private& d,
              const Uniforms& u, const glm::mat4& model)
{
    const PreviewGl& g = d.gl;
    if (d.toolVisible && d.status.toolValid) {
        // Read right to left: the tool is turned about its own origin, moved to its position in
        // stock coordinates, then carried along by the stock's transform.
        const glm::mat4 pose = model * glm::translate(glm::mat4(1.0f), d.status.toolPosition) *
                               glm::mat4_cast(d.status.toolOrientation);
        u.set("model", pose);
        u.set("baseColor", glm::vec3(0.85f, 0.3f, 0.12f));
        drawTriangles(gl, g.toolMesh);
        const glm::vec3 colours[3] = {
            {0.82f, 0.68f, 0.22f}, {0.2f, 0.22f, 0.24f}, {0.62f, 0.66f, 0.7f}};
        for (int p = 0; p < 3; ++p) {
            u.set("baseColor", colours[p]);
            drawTriangles(gl, g.assemblyMeshes[p]);
        }
    }
}

// The removed regions the collision marks view shows, blended over the stock.
void drawRemovedRegions(QOpenGLFunctions_4_1_Core& gl, const MillingTridexelPreview::Private& d,
                        const Uniforms& u, const glm::mat4& model, bool showMarks)
{
    const PreviewGl& g = d.gl;
    if (showMarks && d.stockVisible && g.uploadedRemovedRegions) {
        // drawTool may have left its own pose in "model", so the stock's transform is set again.
        u.set("model", model);
        u.set("history", true);
        gl.glEnable(GL_BLEND);
        gl.glBlendEquation(GL_FUNC_ADD);
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The depth test stays on, so nearer surfaces still hide the regions, but without depth
        // writes the translucent regions don't hide one another.
        gl.glDepthMask(GL_FALSE);
        const glm::vec3 colours[3] = {
            {0.95f, 0.08f, 0.04f}, {0.68f, 0.12f, 0.92f}, {1.0f, 0.38f, 0.02f}};
        for (int p = 0; p < 3; ++p) {
            u.set("baseColor", colours[p]);
            drawTriangles(gl, g.removedRegionMeshes[p]);
        }
        u.set("history", false);
    }
}

// Draws one frame in a fixed order: program, uploads, shared parameters, pre-pass, stock, then
// what lies on or around it. It changes OpenGL state freely, because Draw saves that state before
// the call and restores it afterwards, also after an exception.
void drawFrame(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d,
               const Camera& camera, const PreviewGlState& saved)
{
    PreviewGl& g = d.gl;
    if (g.program == 0) {
        g.program = buildPreviewProgram(gl);
    }
    // Uploads come before any drawing, as the meshes, textures and flags read from g below are
    // what they leave there.
    runPreviewUploads(gl, d, previewGlLimits(gl, d.context));
    gl.glUseProgram(g.program);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glDepthMask(GL_TRUE);
    gl.glDisable(GL_CULL_FACE);
    gl.glDisable(GL_BLEND);
    const Uniforms u(gl, g.program);

    const glm::mat4 model = d.status.stockTransform;
    const glm::mat4 view = glm::lookAt(camera.eye, camera.target, camera.up);
    u.set("viewMatrix", view);
    u.set("viewProjection", projectionOf(camera) * view);
    u.set("model", model);
    u.set("lines", false);
    u.set("depthPass", false);
    u.set("useDepthShading", false);
    u.set("stockSurface", true);
    u.set("stockMin", d.status.stockMin);
    u.set("stockMax", d.status.stockMax);

    const bool pcbActive = d.material == PreviewMaterial::Pcb && d.textureVisible;
    gl.glActiveTexture(GL_TEXTURE0);
    // Until a valid board map is uploaded, the board material still draws, with the display
    // texture bound and coverage switched off.
    gl.glBindTexture(GL_TEXTURE_2D, pcbActive && g.pcbMapValid ? g.pcbTexture : g.displayTextureId);
    u.set("materialImage", 0);
    u.set("pcbMaterial", pcbActive);
    u.set("pcbCoverage", pcbActive && g.pcbMapValid);
    u.set("textured", !pcbActive && d.textureVisible && !d.displayTexture.empty());

    const glm::vec3 size = d.status.stockMax - d.status.stockMin;
    u.set("cameraPosition", camera.eye);
    u.set("uGlobalLightDir", glm::vec3(0.13f, 0.52f, 0.78f));
    u.set("uGlobalLightIntensity", 0.13f);
    u.set("uFillLightIntensity", 0.64f);
    u.set("uAmbientIntensity", 0.06f);
    u.set("uWrapDiffuse", 0.22f);
    u.set("uDisplayTextureBlend", 0.7f);
    u.set("uEdlStrength", 10000.0f);
    u.set("uTextureWorldMin", glm::vec2(d.status.stockMin));
    u.set("uTextureWorldSize", glm::vec2(size));
    // Twice the stock's diagonal, but at least ten cells. A 100 x 100 x 50 stock has diagonal 150,
    // so with 0.5 cells the larger of 5 and 300 is used.
    u.set("uMaxDepth",
          std::max(10.0f * static_cast<float>(d.options.cellSize[0]), 2.0f * glm::length(size)));
    u.set("uResolution",
          glm::vec2(static_cast<float>(saved.viewport[2]), static_cast<float>(saved.viewport[3])));
    // The pre-pass texture starts at 0, 0 while the frame's fragments start at the viewport's
    // corner, so the shader is given both size and corner.
    u.set("uViewportOrigin",
          glm::vec2(static_cast<float>(saved.viewport[0]), static_cast<float>(saved.viewport[1])));
    u.set("uShadingDepthOffset",
          shadingDepthOffset(camera, view, model, d.status.stockMin, d.status.stockMax));
    if (pcbActive) {
        u.set("pcbStockColor", glm::vec3(0.31f, 0.29f, 0.23f));
        u.set("pcbCopperColor", glm::vec3(0.86f, 0.62f, 0.31f));
        u.set("pcbCutColor", glm::vec3(0.07f, 0.34f, 0.18f));
        // Built from the stock's own axes, so the light turns with the stock.
        u.set("pcbLightDirection", glm::vec3(0.3f * model[0] + 0.5f * model[1] + 0.8f * model[2]));
        u.set("pcbSpacing", g.pcbSpacing);
        u.set("pcbAmbient", 0.72f);
        u.set("pcbSpecular", 0.24f);
        u.set("pcbOutline", 0.36f);
    }
    u.set("history", false);
    const bool showMarks = d.textureVisible && d.resultView == ResultView::CollisionMarks;
    u.set("showCollisions", showMarks && g.uploadedCollisionFrame != nullptr);
    // These units must match the bindings made below and in depthPrePass, and the units
    // savePreviewGlState records. They are set even without a collision frame, since samplers of
    // different types may not share a unit when drawing.
    u.set("collisionColumns", 1);
    u.set("regionBoundaries", 2);
    u.set("uVolumeFrame", 3);

    // A zero-sized viewport would make the framebuffer incomplete and end the simulation with an
    // error; when the pre-pass is skipped, useDepthShading keeps the false set above.
    if (d.stockVisible && !pcbActive && saved.viewport[2] > 0 && saved.viewport[3] > 0) {
        depthPrePass(gl, d, u, saved);
    }
    if (g.uploadedCollisionFrame) {
        u.set("collisionMin", glm::vec2(g.uploadedCollisionFrame->columnOriginX,
                                        g.uploadedCollisionFrame->columnOriginY));
        u.set("collisionCell", g.uploadedCollisionFrame->columnCell);
        gl.glActiveTexture(GL_TEXTURE1);
        gl.glBindTexture(GL_TEXTURE_2D, g.collisionColumnsTexture);
        gl.glActiveTexture(GL_TEXTURE2);
        gl.glBindTexture(GL_TEXTURE_BUFFER, g.regionBoundaryTexture);
        gl.glActiveTexture(GL_TEXTURE0);
    }

    u.set("baseColor", glm::vec3(0.72f, 0.76f, 0.82f));
    if (d.stockVisible) {
        for (const auto& [index, mesh] : g.brickMeshes) {
            drawTriangles(gl, mesh);
        }
    }
    // The stock's surface effects end here, so that they don't carry over to the lines, the tool
    // and the overlays.
    u.set("textured", false);
    u.set("pcbMaterial", false);
    u.set("stockSurface", false);
    u.set("showCollisions", false);

    // Burns and path use the stock's "model" still in place, so they must come before drawTool,
    // which replaces it.
    drawLaserBurns(gl, d, u);
    drawPathLines(gl, d, u);
    drawTool(gl, d, u, model);
    drawRemovedRegions(gl, d, u, model, showMarks);
}

} // namespace

// The control window comes first and needs no surface, so messages and errors can be read even
// when nothing else is drawn. A failed frame stores its text in errorText, which stops later
// frames from drawing for as long as it is set.
void MillingTridexelPreview::Draw()
{
    if (d->controlsVisible && imguiFrameInProgress()) {
        bool open = true;
        if (ImGui::Begin("TriDexel Preview", &open)) {
            const std::string& text = d->errorText.empty() ? d->status.message : d->errorText;
            ImGui::TextWrapped("%s", text.c_str());
            if (ImGui::Button(d->cutting() ? "Pause" : "Play")) {
                if (d->cutting()) {
                    if (d->loaded) {
                        // Drops a play request still waiting, so it can't outlive the pause.
                        d->playPending = false;
                        d->engine.pause();
                    }
                } else {
                    StartCut();
                }
            }
        }
        // ImGui requires End after each Begin, even when Begin returned false for a collapsed
        // window.
        ImGui::End();
        if (!open) {
            d->controlsVisible = false;
        }
    }
    if (!d->loaded || !d->surfaceReceived || !d->errorText.empty() || !d->context.camera) {
        return;
    }
    const Camera* camera = d->context.camera();
    QOpenGLFunctions_4_1_Core* gl = RenderGl::functions();
    if (camera == nullptr || gl == nullptr) {
        return;
    }
    // Saved outside the try block, so the restore below has a full snapshot whether the frame
    // succeeds or throws a standard exception.
    const PreviewGlState saved = savePreviewGlState(*gl);
    try {
        drawFrame(*gl, *d, *camera, saved);
    } catch (const std::exception& e) {
        d->errorText = e.what();
        d->engine.cancel();
        d->playPending = false;
    }
    restorePreviewGlState(*gl, saved);
}

// Does nothing when no OpenGL functions are available; the object names then stay in the record.
void MillingTridexelPreview::releaseGL()
{
    QOpenGLFunctions_4_1_Core* gl = RenderGl::functions();
    if (gl != nullptr) {
        releasePreviewGl(*gl, d->gl);
    }
}

} // namespace cutsim
