#pragma once
// Where the cameras of the workspace's pictures look: the temporary camera
// of an off-screen rendering of chosen meshes, and the framing of the
// selection before a screenshot. Pure arithmetic on cameras and boxes.

#include "geometry/Aabb.h"
#include "render/core/Camera.h"

// The view presets of off-screen rendering.
enum OffscreenViewPreset : int {
    // The workspace camera's projection, direction and up.
    OffscreenCurrentView = 0,
    // Orthographic from above, up +Y.
    OffscreenTopView = 1,
    // Orthographic from the -x, -y, +z octant, up +Z (any other value too).
    OffscreenOctantView = 2,
};

struct OffscreenFraming
{
    Camera camera;
    // The factor the orthographic window was widened by around the part:
    // 1.1, or 12.1 for a part under 2.5 units in half width or half height
    // when small parts are enlarged.
    float margin = 1.1f;
};

// The temporary camera of a width x height rendering of `box` (a non-empty
// world box) from `preset`, with the workspace camera's defaults.
OffscreenFraming frameOffscreen(const Camera& workspace, const glm::AABB& box, int width,
                                int height, OffscreenViewPreset preset, bool enlargeSmallParts);

// Points `camera` at `box` for a screenshot of a width x height (logical
// pixels) view: looking down 45 degrees from the -y side at twice the largest
// extent, orthographic window 1.9 extents across the narrow side. The
// perspective flag stays.
void frameBoxForScreenshot(Camera& camera, const glm::AABB& box, int width, int height);
