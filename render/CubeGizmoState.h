#pragma once
// The private state of the view cube: its mouse tracking and the GL objects
// made at its first draw.

#include <array>
#include <cstdint>

class QOpenGLContext;

struct CubeGizmoState
{
    // The one-time GL set-up has been tried (a failure is not retried).
    bool initialised = false;
    // `texture` is the cube's own grey fallback, deleted with it.
    bool ownsTexture = false;
    // A primary press began inside the cube rectangle and is not released.
    bool pressedInside = false;
    // A click inside the rectangle waits for the next draw.
    bool clickPending = false;
    // Window pixels, origin top left.
    int32_t mouseX = -1, mouseY = -1;
    int32_t pressX = -1, pressY = -1;
    uint32_t program = 0;
    uint32_t cubeVao = 0, cubeVbo = 0;
    uint32_t overlayVao = 0, overlayVbo = 0;
    uint32_t texture = 0;
    // "modelview", "projection", "screen_space", "use_texture",
    // "highlighted", "solid_color", "diffuse_texture".
    std::array<int32_t, 7> uniforms{-1, -1, -1, -1, -1, -1, -1};
    // The context the GL objects were made in, where they are released.
    QOpenGLContext* madeIn = nullptr;
};
