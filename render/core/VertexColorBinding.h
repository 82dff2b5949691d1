#pragma once
// Shared pieces of the materials that draw a colour per vertex.

#include <string>

class Geometry;
class ShaderProgram;

namespace VertexColorBinding {

// Binds the geometry's "color" array (made when missing) when the geometry
// is of the given class.
void bindColor(Geometry* geometry, ShaderProgram* program, const char* geometryClass);

extern const std::string kVertex;

} // namespace VertexColorBinding
