/*
 * Runs an ImGui context on a Qt surface: events go in, draw data comes out through GL.
 * eventFilter() collects the pointer, buttons and wheel into members, which newFrame() copies into
 * the IO record; keys and modifiers are written there directly. newFrame() and render() both
 * create the GL objects when there are none for the current GL context, so a frame may be opened
 * before a context exists. Methods that call ImGui first make this renderer's context current,
 * since ImGui works on one global context.
 */
#include "render/imgui_bridge/ImGuiRenderer.h"

#include "render/core/GlFunctions.h"
#include "render/imgui_bridge/ImGuiDiagnostics.h"
#include "render/imgui_bridge/ImGuiDrawDataGl.h"
#include "render/imgui_bridge/ImGuiInputGlue.h"
#include "render/imgui_bridge/QWindowWrapper.h"
#include "render/imgui_bridge/WindowWrapper.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLFunctions_4_1_Core>
#include <QWheelEvent>

#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <cmath>
#include <iostream>

namespace QtImGui {

namespace {

// Steps in seconds for frames without a usable clock difference: the first one after initialize(),
// and one where the clock did not advance.
constexpr float kFirstFrameStep = 1.0f / 60.0f;
constexpr float kStalledFrameStep = 1.0f / 30.0f;

} // namespace

ImGuiRenderer::ImGuiRenderer() = default;

// Does not delete the GL objects: that is releaseGL()'s work and needs their context current, so
// it has to happen earlier.
ImGuiRenderer::~ImGuiRenderer()
{
    dropWindow();
    if (imguiContext) {
        // Another renderer's context may be current. It is made current again afterwards, unless
        // it is the one just destroyed.
        ImGuiContext* current = ImGui::GetCurrentContext();
        ImGui::DestroyContext(imguiContext);
        if (current != imguiContext)
            ImGui::SetCurrentContext(current);
    }
}

// The static holds only a pointer, so no static destructor deletes the renderer at program exit.
ImGuiRenderer* ImGuiRenderer::instance()
{
    static ImGuiRenderer* shared = new ImGuiRenderer;
    return shared;
}

// Removes the filter and then deletes the owned wrapper. `window` is cleared first, so a call that
// comes back into this renderer meanwhile finds no wrapper instead of one half taken down.
void ImGuiRenderer::dropWindow()
{
    if (!window)
        return;
    WindowWrapper* old = window;
    window = nullptr;
    if (QObject* watched = old->object())
        watched->removeEventFilter(this);
    // Must come before the delete: a wrapper may be one that deletes its renderer, and this
    // renderer is still running.
    if (auto* bound = dynamic_cast<QWindowWrapper*>(old))
        bound->detachRenderer();
    delete old;
}

// After this, dropWindow() in the destructor finds no wrapper and does not delete the caller a
// second time. The comparison keeps an older wrapper from clearing a newer one.
void ImGuiRenderer::forgetWindow(WindowWrapper* wrapper)
{
    if (window == wrapper)
        window = nullptr;
}

// Ownership of `wrapper` passes to the renderer. It must not be the wrapper already held, because
// dropWindow() deletes that one first. Null is accepted: newFrame() passes it to run without a
// surface. releaseGL() has to precede DestroyContext(), as it still writes to the old context's
// atlas.
void ImGuiRenderer::initialize(WindowWrapper* wrapper)
{
    dropWindow();
    window = wrapper;
    // The earlier context's atlas goes with it, and so does its texture.
    releaseGL();
    if (imguiContext)
        ImGui::DestroyContext(imguiContext);
    imguiContext = ImGui::CreateContext();
    resourceInvalidLogged = false;
    vaoLayoutLogged = false;
    // Zero marks that no frame has been timed, so the next one takes the fixed first step instead
    // of a difference from the old context's last frame.
    time = 0.0;
    mousePressed[0] = mousePressed[1] = mousePressed[2] = false;
    pointerKnown = false;
    mouseWheel = mouseWheelH = 0.0f;
    appliedCursorShape = -1;
    ImGui::SetCurrentContext(imguiContext);

    ImGuiIO& io = ImGui::GetIO();
    io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors | ImGuiBackendFlags_HasSetMousePos;
    io.BackendPlatformName = "qtimgui";
    // No settings or log files in the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    fillKeyMap(io);
    installClipboard(io);
    // Comes last, so the first event filtered finds the new context with its key map filled.
    if (window)
        window->installEventFilter(this);
}

QObject* ImGuiRenderer::surface() const
{
    return window ? window->object() : nullptr;
}

// A null argument is replaced, so `clock` is never null and newFrame() can use it unchecked.
void ImGuiRenderer::setClock(std::shared_ptr<Clock> c)
{
    clock = c ? std::move(c) : Clock::steady();
}

// `glOwner` becomes null when its context is destroyed, so objects of a dead context also count as
// foreign once another context is current.
bool ImGuiRenderer::objectsFromOtherContext() const
{
    return hasGlObjects() && glOwner != RenderGl::currentContext();
}

// Does nothing without GL functions or an ImGui context; the font texture name then stays 0 and a
// later frame tries again. The owner is recorded with the objects, as releaseGL() and
// objectsFromOtherContext() compare against it.
void ImGuiRenderer::createDeviceObjects()
{
    QOpenGLFunctions_4_1_Core* functions = RenderGl::functions();
    if (!functions || !imguiContext)
        return;
    ImGui::SetCurrentContext(imguiContext);
    gl.create(*functions);
    glOwner = RenderGl::currentContext();
}

void ImGuiRenderer::createFontsTexture()
{
    QOpenGLFunctions_4_1_Core* functions = RenderGl::functions();
    if (!functions || !imguiContext)
        return;
    ImGui::SetCurrentContext(imguiContext);
    gl.createFontsTexture(*functions);
}

void ImGuiRenderer::releaseGL()
{
    // The program is tested too, so a set without a font texture is still released.
    if (hasGlObjects() || gl.shader) {
        QOpenGLFunctions_4_1_Core* functions = RenderGl::functions();
        // Names mean something only in their own context. Deleting number 3 in another one could
        // remove an unrelated object, so there the names are just dropped.
        if (functions && glOwner && RenderGl::currentContext() == glOwner)
            gl.destroy(*functions);
        else
            gl = ImGuiGlObjects();
    }
    glOwner = nullptr;
    if (imguiContext) {
        // The atlas must not keep the id of a texture that is gone. This may run while another
        // ImGui context is current, so that one is put back.
        ImGuiContext* current = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(imguiContext);
        ImGui::GetIO().Fonts->SetTexID(nullptr);
        ImGui::SetCurrentContext(current);
    }
}

// Opens a frame in a fixed order: GL objects and atlas, size and time, then input, then
// ImGui::NewFrame(), which reads all of it.
void ImGuiRenderer::newFrame()
{
    if (!imguiContext)
        initialize(nullptr);
    ImGui::SetCurrentContext(imguiContext);
    if (objectsFromOtherContext())
        gl = ImGuiGlObjects(); // that context frees them with itself
    if (gl.fontTexture == 0)
        createDeviceObjects();
    ImGuiIO& io = ImGui::GetIO();
    // Without a GL context the atlas is still built on the CPU: a frame
    // needs it, the texture comes with the first frame that can draw.
    if (!io.Fonts->IsBuilt()) {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }

    const QSize size = window ? window->size() : QSize();
    io.DisplaySize = ImVec2(static_cast<float>(size.width()), static_cast<float>(size.height()));
    const auto ratio = static_cast<float>(window ? window->devicePixelRatio() : 1.0);
    io.DisplayFramebufferScale = ImVec2(ratio, ratio);

    // Clock readings are divided by 1000 to give seconds. Readings of 5000 and then 5016 give a
    // step of about 0.016.
    const double now = static_cast<double>(clock->now()) / 1000.0;
    float step = time > 0.0 ? static_cast<float>(now - time) : kFirstFrameStep;
    // Written as a negation so that it catches zero, negative and NaN steps alike; ImGui requires
    // a positive step once frames are running.
    if (!(step > 0.0f))
        step = kStalledFrameStep;
    io.DeltaTime = step;
    time = now;

    // Must run before MousePos is overwritten below, because it reads ImGui's requested position
    // from there. It also updates `pointer`, so the request survives the next lines.
    if (io.WantSetMousePos)
        setCursorPos(io);
    if (window && window->isActive() && pointerKnown) {
        io.MousePos = ImVec2(static_cast<float>(pointer.x()), static_cast<float>(pointer.y()));
    } else {
        // A point just outside the surface's top left corner, used when the surface is inactive or
        // the pointer is not over it.
        io.MousePos = ImVec2(-1.0f, -1.0f);
    }
    for (int i = 0; i < 3; ++i)
        io.MouseDown[i] = mousePressed[i];
    io.MouseWheel = mouseWheel;
    io.MouseWheelH = mouseWheelH;
    // Wheel events between two frames add up; clearing the sums here makes each movement count in
    // one frame only.
    mouseWheel = mouseWheelH = 0.0f;
    // Has to come before NewFrame(), which resets ImGui's cursor to the arrow: what is read here
    // is the shape the previous frame asked for.
    updateCursorShape(io);

    // ImGui asserts if a new frame starts while the last is still open.
    if (ImGui::GetCurrentContext()->WithinFrameScope)
        ImGui::EndFrame(); // a frame that was never rendered
    ImGui::NewFrame();
}

void ImGuiRenderer::render()
{
    if (!imguiContext)
        return;
    ImGui::SetCurrentContext(imguiContext);
    // The caller may not have rendered (it usually does, to read the data).
    if (ImGui::GetCurrentContext()->WithinFrameScope)
        ImGui::Render();
    ImDrawData* drawData = ImGui::GetDrawData();
    QOpenGLFunctions_4_1_Core* functions = RenderGl::functions();
    if (!drawData || !functions)
        return;
    // A frame opened without a context, or in another one, makes its
    // objects here.
    if (objectsFromOtherContext())
        gl = ImGuiGlObjects();
    if (gl.fontTexture == 0)
        createDeviceObjects();
    // Only reports: drawing goes on either way. The flag keeps a lasting fault to one line until
    // initialize() clears it.
    if (!gl.allValid(*functions) && !resourceInvalidLogged) {
        logDiagnosticState("resource-invalid");
        resourceInvalidLogged = true;
    }
    renderDrawList(drawData);
}

void ImGuiRenderer::renderDrawList(ImDrawData* drawData)
{
    QOpenGLFunctions_4_1_Core* functions = RenderGl::functions();
    if (!drawData || !functions || !imguiContext)
        return;
    ImGui::SetCurrentContext(imguiContext);
    drawImGuiData(*functions, gl, *drawData, vaoLayoutLogged);
}

// The position is cut to whole pixels, so 10.7 becomes 10. Recording it through onPointerAt()
// gives this frame the new place without waiting for a mouse event.
void ImGuiRenderer::setCursorPos(const ImGuiIO& io)
{
    if (!window)
        return;
    const QPoint local(static_cast<int>(io.MousePos.x), static_cast<int>(io.MousePos.y));
    window->setCursorPos(local);
    onPointerAt(local);
}

void ImGuiRenderer::updateCursorShape(const ImGuiIO& io)
{
    if (!window || (io.ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange))
        return;
    const ImGuiMouseCursor cursor = ImGui::GetMouseCursor();
    // The system cursor is hidden when ImGui draws its own or asks for none. The None case is
    // settled here because qtCursorShapeOf() would turn it into an arrow.
    const Qt::CursorShape shape = io.MouseDrawCursor || cursor == ImGuiMouseCursor_None
                                      ? Qt::BlankCursor
                                      : qtCursorShapeOf(cursor);
    // Only a change: the view's own cursors (cross, pick) stay until the
    // overlay asks for a different one.
    if (static_cast<int>(shape) == appliedCursorShape)
        return;
    window->setCursorShape(shape);
    appliedCursorShape = static_cast<int>(shape);
}

// Takes the whole set of held buttons, not just the one that changed. If the right button is
// released while the left is held, the result is true, false, false. The order is ImGui's: left,
// right, middle.
void ImGuiRenderer::onMousePressedChange(QMouseEvent* event)
{
    const Qt::MouseButtons held = event->buttons();
    mousePressed[0] = held.testFlag(Qt::LeftButton);
    mousePressed[1] = held.testFlag(Qt::RightButton);
    mousePressed[2] = held.testFlag(Qt::MiddleButton);
}

void ImGuiRenderer::onPointerAt(const QPointF& local)
{
    pointer = local;
    pointerKnown = true;
}

void ImGuiRenderer::onPointerLeft()
{
    if (!mousePressed[0] && !mousePressed[1] && !mousePressed[2])
        pointerKnown = false;
}

// Pixel deltas are measured against the text height: with a line of 13 pixels, 65 pixels
// vertically or 13 horizontally make one unit. Before the first frame the height is 0, and
// wheelUnits() uses the angle instead.
void ImGuiRenderer::onWheel(QWheelEvent* event)
{
    ImGui::SetCurrentContext(imguiContext);
    const float line = ImGui::GetTextLineHeight();
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    mouseWheelH += wheelUnits(pixels.x(), angle.x(), line);
    mouseWheel += wheelUnits(pixels.y(), angle.y(), 5.0f * line);
}

void ImGuiRenderer::onKeyPressRelease(QKeyEvent* event)
{
    ImGui::SetCurrentContext(imguiContext);
    ImGuiIO& io = ImGui::GetIO();
    const bool press = event->type() == QEvent::KeyPress;
    const int key = imguiKeyOf(event->key());
    // A key without a row gives -1 and must not index the map. Its text is still read below, so
    // letters outside the table can be typed.
    if (key >= 0)
        io.KeysDown[io.KeyMap[key]] = press;
    const QString text = event->text();
    // Characters are added on press only, or the release would type them again. Text that is empty
    // or longer than one UTF-16 unit adds nothing.
    if (press && text.size() == 1)
        io.AddInputCharacterUTF16(text.at(0).unicode());
    applyModifiers(io, event->modifiers());
}

// Reads the surface's events without consuming them: the base class returns false, so the surface
// still gets each one. The check on `imguiContext` is what lets the wheel and key handlers use it
// unchecked.
bool ImGuiRenderer::eventFilter(QObject* watched, QEvent* event)
{
    if (window && imguiContext && watched == window->object()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt can deliver the second press of a double click as this type, so it is handled like a
        // press.
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            onPointerAt(static_cast<QMouseEvent*>(event)->localPos());
            onMousePressedChange(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            onPointerAt(static_cast<QMouseEvent*>(event)->localPos());
            break;
        case QEvent::Enter:
            // Qt's own enter events say where; a bare one (sent by code)
            // leaves the position to the next move.
            if (auto* enter = dynamic_cast<QEnterEvent*>(event))
                onPointerAt(enter->localPos());
            break;
        case QEvent::Leave:
            onPointerLeft();
            break;
        case QEvent::Wheel:
            onWheel(static_cast<QWheelEvent*>(event));
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            onKeyPressRelease(static_cast<QKeyEvent*>(event));
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Writes a short "skipped" line when there is no valid context to query. Otherwise it collects the
// facts and puts back the texture unit and binding it changed.
void ImGuiRenderer::logDiagnosticState(const char* stage)
{
    QOpenGLContext* current = RenderGl::currentContext();
    QOpenGLFunctions_4_1_Core* functions = RenderGl::functions();
    if (!current || !current->isValid() || !functions || !imguiContext) {
        std::clog << backendSkippedLine(stage, current, imguiContext) << std::flush;
        return;
    }
    BackendFacts f;
    f.context = current;
    functions->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &f.drawFramebuffer);
    functions->glGetIntegerv(GL_VIEWPORT, f.viewport);
    GLint lastActive = 0, lastTexture = 0;
    functions->glGetIntegerv(GL_ACTIVE_TEXTURE, &lastActive);
    // The binding saved next belongs to unit 0, so the unit is switched first. The restore runs in
    // reverse, binding while unit 0 is still active.
    functions->glActiveTexture(GL_TEXTURE0);
    functions->glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    f.fontTextureValid = functions->glIsTexture(gl.fontTexture);
    // The size queries read the bound texture, so it has to be bound, and only a live name may be.
    // Otherwise the font fields keep their initial values.
    if (f.fontTextureValid) {
        functions->glBindTexture(GL_TEXTURE_2D, gl.fontTexture);
        functions->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &f.fontWidth);
        functions->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &f.fontHeight);
        functions->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT,
                                            &f.fontInternalFormat);
    }
    functions->glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    functions->glActiveTexture(static_cast<GLenum>(lastActive));
    f.shader = gl.shader;
    f.shaderValid = functions->glIsProgram(gl.shader);
    f.vao = gl.vao;
    f.vaoValid = functions->glIsVertexArray(gl.vao);
    f.vbo = gl.vbo;
    f.vboValid = functions->glIsBuffer(gl.vbo);
    f.elements = gl.elements;
    f.elementsValid = functions->glIsBuffer(gl.elements);
    f.fontTexture = gl.fontTexture;
    std::clog << backendStateLine(stage, f) << std::flush;
}

} // namespace QtImGui
