#pragma once
// A surface wrapper bound to the renderer that serves it. The renderer owns
// its wrapper; a wrapper that goes away on its own takes a renderer of its
// surface's own (not the shared one) with it. The renderer detaches itself
// before it deletes its wrapper, so neither is deleted twice.

#include "render/imgui_bridge/WindowWrapper.h"

namespace QtImGui {

class ImGuiRenderer;

class QWindowWrapper : public WindowWrapper
{
public:
    explicit QWindowWrapper(ImGuiRenderer* renderer) : renderer(renderer) {}
    ~QWindowWrapper() override;
    QWindowWrapper(const QWindowWrapper&) = delete;
    QWindowWrapper& operator=(const QWindowWrapper&) = delete;

    ImGuiRenderer* boundRenderer() const { return renderer; }
    void detachRenderer() { renderer = nullptr; }

private:
    ImGuiRenderer* renderer;
};

} // namespace QtImGui
