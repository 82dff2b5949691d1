/*
 * Keeps one input record that both setters overwrite; only SetInput advances FrameCount, which
 * makes the ManipulateFrame of an earlier frame stale.
 */
#include "geometry/gizmo/GizmoInput.h"

#include "geometry/gizmo/GizmoContext.h"

namespace ImGuizmo {

namespace {

GizmoInput& inputRecord()
{
    static GizmoInput record;
    return record;
}

} // namespace

void SetInput(const GizmoInput& record)
{
    inputRecord() = record;
    ++Context().FrameCount;
}

void UpdateInput(const GizmoInput& record)
{
    inputRecord() = record;
}

const GizmoInput& GetInput()
{
    return inputRecord();
}

} // namespace ImGuizmo
