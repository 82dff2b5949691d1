#pragma once
// The draw of the nodes that set up their own vertex inputs (the stock box
// and sprites): "position", "normal" and "uv" bound to the material's
// program by name, then one indexed draw of the whole geometry.

class Geometry;
class Material;

namespace PlainGeometryDraw {

// Needs the current context and the material's program in use. False when
// the geometry's vertex array could not be bound; nothing is drawn then.
// `beforeDraw` runs right before the draw call.
bool draw(Geometry* geometry, Material* material, void (*beforeDraw)() = nullptr);

} // namespace PlainGeometryDraw
