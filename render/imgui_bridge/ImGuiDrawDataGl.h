#pragma once
// Draws one frame's ImGui draw data with the overlay's GL objects into the
// bound framebuffer, every piece of GL state it changes put back.

struct ImDrawData;
class QOpenGLFunctions_4_1_Core;

namespace QtImGui {

struct ImGuiGlObjects;

// `layoutLogged` is the one-shot flag of the vertex-array layout line: a
// foreign layout found in the vertex array is written once, and repaired on
// every frame. A zero-sized framebuffer touches no GL state.
void drawImGuiData(QOpenGLFunctions_4_1_Core& gl, const ImGuiGlObjects& objects, ImDrawData& data,
                   bool& layoutLogged);

} // namespace QtImGui
