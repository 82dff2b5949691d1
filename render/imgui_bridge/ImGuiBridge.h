#pragma once
// The overlay bridge of the 3D view: installs Dear ImGui on a surface,
// starts overlay frames and draws them into whatever framebuffer is bound.
// A handle names the renderer serving a surface; null means the shared one.
// A widget surface is installed from the widget side
// (ui/view3d/ImGuiWidgetBridge.h).

class QObject;
class QWindow;

namespace QtImGui {

class ImGuiRenderer;

using RenderRef = void*;

// Installs the bridge on `window` (its input feeds the overlay, its size and
// pixel ratio set the display) with the GL context current. `defaultRender`
// uses the shared renderer, which moves to the newest surface; otherwise a
// renderer of the window's own is made, owned by the window.
RenderRef initialize(QWindow* window, bool defaultRender = true);

// The renderer a surface installs: the shared one, or a new one owned by
// the surface (the renderer then owns the surface's wrapper, and the
// wrapper never deletes the renderer that deletes it).
ImGuiRenderer* rendererFor(QObject* surface, bool defaultRender);

// Starts an overlay frame of the handle's renderer.
void newFrame(RenderRef ref = nullptr);

// Draws the frame's draw data (ending the frame first if it is still open)
// with the current context's functions; nothing without a current context.
void render(RenderRef ref = nullptr);

} // namespace QtImGui
