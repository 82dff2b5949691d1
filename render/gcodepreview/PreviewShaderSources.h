#pragma once
// The preview's two GLSL programs, held in the program: the toolpath line
// program (colours, the play-position and kind filters, camera-facing axis
// labels, depth shading) and the lit, slightly transparent cutter program.

namespace Controller {

extern const char* const color_vert;
extern const char* const color_frag;
extern const char* const tool_vert;
extern const char* const tool_frag;

} // namespace Controller
