#include "render/imgui_bridge/ImGuiBridge.h"

#include "render/imgui_bridge/ImGuiRenderer.h"

#include <QWidget>

namespace QtImGui {

namespace {

ImGuiRenderer* rendererOf(RenderRef ref)
{
    return ref ? static_cast<ImGuiRenderer*>(ref) : ImGuiRenderer::instance();
}

} // namespace

RenderRef initialize(QWidget* widget, bool shared)
{
    ImGuiRenderer* renderer = ImGuiRenderer::instance();
    if (!shared) {
        renderer = new ImGuiRenderer;
        renderer->setParent(widget);
    }
    renderer->initialize(widget);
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
