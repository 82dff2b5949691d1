#pragma once
// The one shader program that draws everything the tri-dexel preview shows:
// stock (depth colours, material texture, eye-dome lighting, circuit-board
// look, collision marks), tool path lines, tool, the eye-depth pre-pass and
// the removed-region overlays. What a draw renders is chosen by uniforms.

class QOpenGLFunctions_4_1_Core;

namespace cutsim {

extern const char* const kPreviewVertexShader;
extern const char* const kPreviewFragmentShader;

// Compiles and links the two sources in the current context. Throws
// std::runtime_error "TriDexel preview shader: <log>" when a stage does not
// compile and "TriDexel preview link: <log>" when the program does not
// link; nothing is left behind either way.
unsigned buildPreviewProgram(QOpenGLFunctions_4_1_Core& gl,
                             const char* vertexSource = kPreviewVertexShader,
                             const char* fragmentSource = kPreviewFragmentShader);

} // namespace cutsim
