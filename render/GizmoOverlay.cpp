#include "render/GizmoOverlay.h"

bool IsGizmoActivate()
{
    return false;
}

void SetGizmoViewportSize(int, int)
{
}

namespace ImGuizmo {

void BeginFrame()
{
}

bool IsOver()
{
    return false;
}

} // namespace ImGuizmo

namespace ImRender {

void RenderCommand::Init()
{
}

void RenderCommand::Release()
{
}

void RenderCommand::Flush(Camera*)
{
}

} // namespace ImRender
