/*
 * Ends a wrapper together with its unshared renderer.
 */
#include "render/imgui_bridge/QWindowWrapper.h"

#include "render/imgui_bridge/ImGuiRenderer.h"

namespace QtImGui {

QWindowWrapper::~QWindowWrapper()
{
    ImGuiRenderer* own = renderer;
    // Cleared before the delete, so boundRenderer already answers null during the teardown.
    renderer = nullptr;
    if (own && own != ImGuiRenderer::instance()) {
        own->forgetWindow(this);
        delete own;
    }
}

} // namespace QtImGui
