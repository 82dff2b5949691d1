#pragma once
// What the hover pick hands back with its meshes: the depth around the
// cursor, the camera and the scene's geometry revision of the moment its
// pixels were read, so the caller can check an older answer against the
// current view and scene.

#include <glm/mat4x4.hpp>

#include <cstdint>

struct HoverPickReadback
{
    // Window depths (0 near, 1 far) of the 3 x 3 block around the centre,
    // rows from the bottom; depth[4] is the centre pixel.
    float depth[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The centre pixel of that block.
    int x = 0;
    int y = 0;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    // The drawn-edits count (DrawnEdits) when its pixels were drawn.
    std::uint64_t drawnEdits = 0;
    // A completed read of the requested size was used in this call.
    bool valid = false;
    // A new read completed during this call.
    bool fresh = false;
};
