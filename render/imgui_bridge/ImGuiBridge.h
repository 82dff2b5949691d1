#pragma once
// The overlay bridge of the 3D view: installs Dear ImGui on a widget, starts
// overlay frames and draws them into whatever framebuffer is bound. A handle
// names a renderer; null means the bridge's default renderer.

class QWidget;

namespace QtImGui {

using RenderRef = void*;

// Installs the bridge on `widget` (its input feeds the overlay, its size and
// pixel ratio set the display). `shared` uses the default renderer, which
// moves to the newest widget; otherwise a renderer of the widget's own is
// made, owned by the widget. Returns the renderer's handle.
RenderRef initialize(QWidget* widget, bool shared = true);

// Starts an overlay frame: display size, time step and input of the
// renderer's widget, then ImGui::NewFrame in its ImGui context.
void newFrame(RenderRef ref = nullptr);

// Ends the frame if it is still open and draws its draw data with the
// current context's functions (nothing without a current context).
void render(RenderRef ref = nullptr);

} // namespace QtImGui
