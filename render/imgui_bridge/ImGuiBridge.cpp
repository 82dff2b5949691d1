#include "render/imgui_bridge/ImGuiBridge.h"

#include "render/imgui_bridge/ImGuiRenderer.h"
#include "render/imgui_bridge/QWidgetWindowWrapper.h"
#include "render/imgui_bridge/QWindowWindowWrapper.h"

#include <QWidget>
#include <QWindow>

namespace QtImGui {

namespace {

ImGuiRenderer* rendererOf(RenderRef ref)
{
    return ref ? static_cast<ImGuiRenderer*>(ref) : ImGuiRenderer::instance();
}

// The shared renderer, or a new one owned by the surface (the renderer then
// owns the wrapper, and the wrapper never deletes the renderer that deletes
// it).
ImGuiRenderer* rendererFor(QObject* surface, bool defaultRender)
{
    if (defaultRender)
        return ImGuiRenderer::instance();
    auto* renderer = new ImGuiRenderer;
    renderer->setParent(surface);
    return renderer;
}

} // namespace

RenderRef initialize(QWidget* widget, bool defaultRender)
{
    ImGuiRenderer* renderer = rendererFor(widget, defaultRender);
    renderer->initialize(new QWidgetWindowWrapper(renderer, widget));
    return renderer;
}

RenderRef initialize(QWindow* window, bool defaultRender)
{
    ImGuiRenderer* renderer = rendererFor(window, defaultRender);
    renderer->initialize(new QWindowWindowWrapper(renderer, window));
    return renderer;
}

void newFrame(RenderRef ref)
{
    rendererOf(ref)->newFrame();
}

void render(RenderRef ref)
{
    rendererOf(ref)->render();
}

} // namespace QtImGui
