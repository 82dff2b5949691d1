#pragma once
// Access to the OpenGL 4.1 core functions of the context that is current on
// this thread. Everything that touches the GPU asks here first, so code that
// runs without a context (tests, loading, copying) simply skips its GPU work.

class QOpenGLContext;
class QOpenGLFunctions_4_1_Core;

namespace RenderGl {

// The current context, or null.
QOpenGLContext* currentContext();

// The initialised 4.1 core functions of the current context; null when no
// context is current or the context does not offer them.
QOpenGLFunctions_4_1_Core* functions();

// Sets the line width, kept to 1 in a forward-compatible context, where a
// wider line is an error (the wide-line materials draw quads instead).
void setLineWidth(float width);

// Whether the current context draws on the processor (its renderer names a
// software rasteriser). There a read back of the frame costs little beside
// a large draw; on a graphics card it stalls the card for longer than the
// draw takes.
bool softwareRasteriser();

} // namespace RenderGl
