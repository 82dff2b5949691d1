#pragma once
// Qt input into an ImGui IO record (Dear ImGui 1.86: key map and key-down
// array, mouse-down flags, wheel steps, UTF-16 characters).

class QEvent;
struct ImGuiIO;

namespace QtImGui {

// Fills the key map with the slots the glue writes keys into.
void setupKeyMap(ImGuiIO& io);

// Applies one event of the widget to the IO record. Returns whether the
// event was one the overlay reads (it is never consumed).
bool applyInputEvent(ImGuiIO& io, QEvent* event);

} // namespace QtImGui
