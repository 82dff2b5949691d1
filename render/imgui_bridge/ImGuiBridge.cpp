/*
 * Resolves opaque handles to renderers and forwards the frame calls to them. A surface goes
 * through initialize first; the handle it returns is then given to newFrame and render, in that
 * order, for each frame.
 */
#include "render/imgui_bridge/ImGuiBridge.h"

#include "render/imgui_bridge/ImGuiRenderer.h"
#include "render/imgui_bridge/QWindowWindowWrapper.h"

#include <QWindow>

namespace QtImGui {

namespace {

ImGuiRenderer* rendererOf(RenderRef ref)
{
    return ref ? static_cast<ImGuiRenderer*>(ref) : ImGuiRenderer::instance();
}

} // namespace

ImGuiRenderer* rendererFor(QObject* surface, bool defaultRender)
{
    if (defaultRender)
        return ImGuiRenderer::instance();
    auto* renderer = new ImGuiRenderer;
    // As its Qt parent, the surface deletes this renderer; the shared one above is not reparented.
    renderer->setParent(surface);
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
