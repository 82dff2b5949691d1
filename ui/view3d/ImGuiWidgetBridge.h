#pragma once
// The overlay bridge installed on a widget (the 3D view): the widget half of
// render/imgui_bridge, which itself knows windows only.

class QWidget;

namespace QtImGui {

using RenderRef = void*;

// Installs the bridge on `widget` (its input feeds the overlay, its size and
// pixel ratio set the display) with the GL context current. `defaultRender`
// uses the shared renderer, which moves to the newest surface; otherwise a
// renderer of the widget's own is made, owned by the widget.
RenderRef initialize(QWidget* widget, bool defaultRender = true);

} // namespace QtImGui
