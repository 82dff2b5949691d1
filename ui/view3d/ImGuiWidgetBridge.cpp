/*
 * Installs the overlay on a widget by wrapping it as a window; the renderer's pointer is returned
 * as the opaque RenderRef.
 */
#include "ui/view3d/ImGuiWidgetBridge.h"

#include "render/imgui_bridge/ImGuiBridge.h"
#include "render/imgui_bridge/ImGuiRenderer.h"
#include "ui/view3d/QWidgetWindowWrapper.h"

namespace QtImGui {

RenderRef initialize(QWidget* widget, bool defaultRender)
{
    ImGuiRenderer* renderer = rendererFor(widget, defaultRender);
    renderer->initialize(new QWidgetWindowWrapper(renderer, widget));
    return renderer;
}

} // namespace QtImGui
