#pragma once
// What the 3D transform gizmo draws into the immediate-mode batches: its
// handles, letters and the readout of a running rotation.

#include "render/gizmo/Gizmo3DFrame.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

// A line of the configured width as a ribbon of two quads (both windings),
// or a batch line when the width is 1 or less or the ribbon degenerates.
void drawThickLine(const Gizmo3DFrame& frame, const glm::vec3& a, const glm::vec3& b,
                   const glm::vec4& colour);
// The drawing pass of one call, with the drag state from before the call.
void drawGizmoHandles(const Gizmo3DFrame& frame);
void drawAxisLabels(const Gizmo3DFrame& frame);
// The swept sector, its edges and the angle panel of a running rotation.
void drawRotationReadout(const Gizmo3DFrame& frame);
// The readout text of an angle in radians: degrees with one decimal,
// independent of the locale, without a minus sign below 0.05 degrees.
std::string rotationReadoutText(float angle);
