#pragma once
// The overlay bridge of the 3D view: installs Dear ImGui on a surface,
// starts overlay frames and draws them into whatever framebuffer is bound.
// A handle names the renderer serving a surface; null means the shared one.

class QWidget;
class QWindow;

namespace QtImGui {

using RenderRef = void*;

// Installs the bridge on `widget` (its input feeds the overlay, its size and
// pixel ratio set the display) with the GL context current. `defaultRender`
// uses the shared renderer, which moves to the newest surface; otherwise a
// renderer of the widget's own is made, owned by the widget.
RenderRef initialize(QWidget* widget, bool defaultRender = true);
// The same over a bare window; a renderer of its own is owned by the window.
RenderRef initialize(QWindow* window, bool defaultRender = true);

// Starts an overlay frame of the handle's renderer.
void newFrame(RenderRef ref = nullptr);

// Draws the frame's draw data (ending the frame first if it is still open)
// with the current context's functions; nothing without a current context.
void render(RenderRef ref = nullptr);

} // namespace QtImGui
