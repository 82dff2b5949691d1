#pragma once
// One overlay renderer: an ImGui context of its own, the surface whose input,
// size and cursor it follows (through a WindowWrapper it owns), and the GL
// objects it makes at the first frame in the context that draws.
//
// Calling order: initialize() once with the surface's GL context current,
// then each paint with it current: newFrame(), the frame's ImGui calls,
// ImGui::Render(), render(). The GL objects belong to the context that made
// them: the view calls releaseGL() with it current before it goes; a frame in
// another context forgets them (that context frees them) and makes new ones.
// User-interface thread only.

#include "base/Clock.h"
#include "render/imgui_bridge/ImGuiGlObjects.h"

#include <QObject>
#include <QOpenGLContext>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

struct ImDrawData;
struct ImGuiContext;
struct ImGuiIO;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace QtImGui {

class WindowWrapper;

class ImGuiRenderer : public QObject
{
    Q_OBJECT

public:
    ImGuiRenderer();
    ~ImGuiRenderer() override;

    // The shared renderer, made on first use.
    static ImGuiRenderer* instance();

    // Takes `wrapper` (dropping an earlier one) and starts a new ImGui
    // context for its surface.
    void initialize(WindowWrapper* wrapper);
    void newFrame();
    void render();
    void renderDrawList(ImDrawData* drawData);
    void createDeviceObjects();
    void createFontsTexture();
    // Deletes the GL objects when their context is current; otherwise only
    // forgets them (their context frees them with itself).
    void releaseGL();

    void setCursorPos(const ImGuiIO& io);
    void updateCursorShape(const ImGuiIO& io);
    void onMousePressedChange(QMouseEvent* event);
    // The pointer where the surface's last mouse or enter event put it; a
    // leave takes it away (unless a button is held: the surface keeps the
    // drag's moves coming).
    void onPointerAt(const QPointF& local);
    void onPointerLeft();
    void onWheel(QWheelEvent* event);
    void onKeyPressRelease(QKeyEvent* event);

    // One "[ImGuiDiagnostic][backend-state] stage=..." line on the log
    // stream: the GL objects, their validity, the font storage, the bound
    // draw framebuffer and the viewport.
    void logDiagnosticState(const char* stage);

    ImGuiContext* context() const { return imguiContext; }
    // The surface the renderer serves (a widget or a window), or null.
    QObject* surface() const;
    const ImGuiGlObjects& glObjects() const { return gl; }
    bool hasGlObjects() const { return gl.fontTexture != 0; }
    // The clock whose readings' difference is a frame's time step: the
    // steady clock unless a test puts in its own (none: the steady clock).
    void setClock(std::shared_ptr<Clock> clock);

    // Called by a wrapper that deletes this renderer.
    void forgetWindow(WindowWrapper* wrapper);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dropWindow();
    bool objectsFromOtherContext() const;

    WindowWrapper* window = nullptr;
    double time = 0.0;
    bool mousePressed[3] = {false, false, false};
    // Read from the surface's own events, never from the display's pointer:
    // the pointer may be anywhere on the display (in another program's
    // window) while this surface's events say where it is for this one.
    QPointF pointer;
    bool pointerKnown = false;
    float mouseWheel = 0.0f;
    float mouseWheelH = 0.0f;
    ImGuiGlObjects gl;
    bool resourceInvalidLogged = false;
    bool vaoLayoutLogged = false;
    ImGuiContext* imguiContext = nullptr;
    // The context the GL objects were made in.
    QPointer<QOpenGLContext> glOwner;
    std::shared_ptr<Clock> clock = Clock::steady();
    // The cursor shape this renderer last put on the surface (-1: none yet),
    // so a shape the view sets itself lasts until the overlay asks for
    // another.
    int appliedCursorShape = -1;
};

} // namespace QtImGui
