#pragma once
// The fixed tables and the arithmetic between Qt input and the ImGui IO
// record (Dear ImGui 1.86: key map and key-down array).

#include <Qt>

struct ImGuiIO;

namespace QtImGui {

// Every ImGui key index maps to the key-down slot of the same number.
void fillKeyMap(ImGuiIO& io);

// The ImGui key index of a Qt key, or -1 for a key the overlay does not
// read (Return and Enter both give Enter).
int imguiKeyOf(int qtKey);

// The Qt cursor shape of an ImGui mouse cursor; the arrow for one without
// a row.
Qt::CursorShape qtCursorShapeOf(int imguiCursor);

// Wheel units of one event axis: a pixel delta (touchpads) in units of
// `pixelsPerUnit`, else whole notches of the angle delta (a part notch adds
// nothing).
float wheelUnits(int pixelDelta, int angleDelta, float pixelsPerUnit);

// Ctrl, Shift, Alt and Super of the IO record from Qt's modifiers; on this
// platform Ctrl is the Control key and Super the Meta key.
void applyModifiers(ImGuiIO& io, Qt::KeyboardModifiers modifiers);

// Installs the system clipboard as ImGui's clipboard.
void installClipboard(ImGuiIO& io);

} // namespace QtImGui
