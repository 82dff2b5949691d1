#pragma once
// The vocabulary of the transform gizmo library: which handles exist, in
// which frame they act, and which handle the mouse is on.

namespace ImGuizmo {

// Which manipulation a gizmo call performs: one bit per axis and kind.
// 0x400 is left unused on purpose: callers' saved values skip it.
enum OPERATION : int {
    TRANSLATE_X = 0x1,
    TRANSLATE_Y = 0x2,
    TRANSLATE_Z = 0x4,
    ROTATE_X = 0x8,
    ROTATE_Y = 0x10,
    ROTATE_Z = 0x20,
    ROTATE_SCREEN = 0x40,
    SCALE_X = 0x80,
    SCALE_Y = 0x100,
    SCALE_Z = 0x200,
    SCALE_XU = 0x800,
    SCALE_YU = 0x1000,
    SCALE_ZU = 0x2000,
    TRANSLATE = TRANSLATE_X | TRANSLATE_Y | TRANSLATE_Z,
    // The three axis rings only; the view-direction ring is asked for apart.
    ROTATE = ROTATE_X | ROTATE_Y | ROTATE_Z,
    SCALE = SCALE_X | SCALE_Y | SCALE_Z,
    SCALEU = SCALE_XU | SCALE_YU | SCALE_ZU,
};

inline OPERATION operator|(OPERATION a, OPERATION b)
{
    return static_cast<OPERATION>(static_cast<int>(a) | static_cast<int>(b));
}

// Whether an operation shares at least one bit with the mask.
inline bool Intersects(OPERATION operation, OPERATION mask)
{
    return (operation & mask) != 0;
}

// Whether an operation has every bit of the mask.
inline bool Contains(OPERATION operation, OPERATION mask)
{
    return (operation & mask) == mask;
}

// Whether axes are the object's own or the world's.
enum MODE : int { LOCAL = 0, WORLD = 1 };

// The handle under the mouse or being dragged. The plane parts are indexed
// by the axis normal to the plane.
enum HitPart : int {
    HIT_NONE = 0,
    HIT_MOVE_X = 1,
    HIT_MOVE_Y = 2,
    HIT_MOVE_Z = 3,
    HIT_MOVE_YZ = 4,
    HIT_MOVE_ZX = 5,
    HIT_MOVE_XY = 6,
    HIT_MOVE_SCREEN = 7,
    HIT_ROTATE_X = 8,
    HIT_ROTATE_Y = 9,
    HIT_ROTATE_Z = 10,
    HIT_ROTATE_SCREEN = 11,
    HIT_SCALE_X = 12,
    HIT_SCALE_Y = 13,
    HIT_SCALE_Z = 14,
    HIT_SCALE_XYZ = 15,
};

} // namespace ImGuizmo
