/*
 * Reports no active gizmo and ignores viewport sizes and render-command calls.
 */
#include "render/GizmoOverlay.h"

bool IsGizmoActivate()
{
    return false;
}

void SetGizmoViewportSize(int, int)
{
}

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
